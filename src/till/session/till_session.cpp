/*
 * Runs the till's current order: its lines, guests, courses, discounts and the table's earlier
 * rounds. An edit goes through update(), which makes the change, runs the automatic promotions,
 * raises both revisions, tells the listeners and refreshes the guests' display; a change to the
 * product board takes updateBoard(), which leaves the promotions and the order's revision alone.
 * start() connects the store's signals, which come back through updateSoon() as one queued update.
 * The coroutines hold a QPointer and check it after a wait before they touch the session, which
 * may be gone by then.
 */
#include "till/session/till_session.h"

#include "core/menu/menu.h"
#include "core/menu/pricing_context.h"
#include "core/service/table_requests.h"
#include "core/table_tab.h"
#include "core/uuid.h"
#include "core/workplace_prefs.h"
#include "i18n/current_language.h"
#include "i18n/l.h"
#include "i18n/string_table.h"
#include "platform/clock.h"
#include "sync/cash_shift.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "sync/till_messages.h"
#include "till/order/promotions.h"
#include "till/session/customer_display_seam.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace velk::till {

namespace {

// The tab's rounds as the till needs them: their total, rounded, and every
// promotion already given at the table. None for a tab without orders; a
// tab of another shape throws.
struct PriorRounds
{
    qint64 total = 0;
    QSet<QString> promotionIds;
};

std::optional<PriorRounds> priorRoundsOf(const Json &answer)
{
    const TableTab tab = TableTab::fromJson(answer);
    if (tab.orders.isEmpty())
        return std::nullopt;
    PriorRounds rounds{.total = tab.total};
    for (const TableTab::Order &order : tab.orders) {
        for (const TableTab::Item &item : order.items) {
            if (item.promotionId)
                rounds.promotionIds.insert(*item.promotionId);
        }
    }
    return rounds;
}

} // namespace

// newOrder() already runs in the initialiser list and reads m_context and m_orderCounter, so both
// must be declared before m_active in the class: members are initialised in the order of their
// declaration, not of this list.
TillSession::TillSession(TillContext context, ServiceClient api, RosterUser user, TillOpening opening,
                         QObject *parent)
    : QObject(parent)
    , m_context(std::move(context))
    , m_api(std::move(api))
    , m_active(newOrder())
    , m_user(std::move(user))
    , m_openingTable(opening.table)
{
    m_active.table = opening.table;
    if (opening.guests)
        m_active.guests = *opening.guests;
    // A reservation without a deposit is not tied to the order: nothing of
    // it would reach the bill.
    if (opening.reservationId && opening.prepaid > 0) {
        m_active.banquetId = opening.reservationId;
        m_active.guestName = opening.guestName;
        m_active.prepaid = opening.prepaid;
    }
}

// Null without a provider, or when the provider has no menu, so callers check it. Two calls may
// give two different menus; a method that reads several things from it keeps one snapshot.
std::shared_ptr<const Menu> TillSession::menu() const
{
    return m_context.menu ? m_context.menu() : nullptr;
}

PricingContext TillSession::pricing() const
{
    return {menu(), Clock::instance().now().toLocalTime()};
}

// The change comes first, as the promotions are worked out from the order it leaves behind, and
// the revisions rise before changed(), so a listener that compares them sees the new numbers.
// Without a menu the promotions stay as they are. An empty `change` is allowed: updateSoon() uses
// it to recompute.
void TillSession::update(const std::function<void()> &change)
{
    if (change)
        change();
    if (const std::shared_ptr<const Menu> snapshot = menu()) {
        const PricingContext pricing{.menu = snapshot, .at = Clock::instance().now().toLocalTime()};
        applyAutoPromotions(m_active, snapshot->promotions, *snapshot, pricing);
    }
    ++m_revision;
    ++m_orderRevision;
    Q_EMIT changed();
    publishDisplay();
}

// Unlike in update(), `change` is called unchecked and must not be empty.
void TillSession::updateBoard(const std::function<void()> &change)
{
    change();
    ++m_revision;
    Q_EMIT changed();
    publishDisplay();
}

// Gathers a burst of notifications into one update on a later turn of the event loop. The revision
// at queueing is remembered: queued at 7, with an update() meanwhile making it 8, the queued call
// has nothing left to do. As `this` is the call's context object, a call still queued is dropped
// when the session is destroyed.
void TillSession::updateSoon()
{
    if (m_updateQueuedAt)
        return;
    m_updateQueuedAt = m_revision;
    QMetaObject::invokeMethod(
        this,
        [this] {
            const bool passed = m_updateQueuedAt != m_revision;
            // Cleared before update() runs, so that a notification raised during that update can
            // queue the next one.
            m_updateQueuedAt.reset();
            // An update since the notification read the store as it is now.
            if (!passed)
                update();
        },
        Qt::QueuedConnection);
}

void TillSession::publishDisplay()
{
    CustomerDisplaySeam *display = customerDisplay();
    if (!display)
        return;
    const std::shared_ptr<const Menu> snapshot = menu();
    display->showOrder(m_active, snapshot ? snapshot->currency : QString(), m_paymentProgress,
                       currentLanguage());
}

// Reaches the guests' display alone: the order has not changed, so no revision rises and changed()
// is not emitted.
void TillSession::setPaymentProgress(std::optional<PaymentProgress> progress)
{
    m_paymentProgress = std::move(progress);
    publishDisplay();
}

TillOrder TillSession::newOrder()
{
    // Shown as the order's name until it is paid, when the shift's counter
    // gives the paper its number: starting from that counter, the two agree
    // unless orders were set aside meanwhile.
    const int number = std::max(m_orderCounter, m_context.store.shift().nextReceiptNumber());
    // With the counter at 12 and the shift's next receipt at 10, the order gets 12 and the counter
    // goes to 13; with the receipt at 15 they are 15 and 16. The step past the number given keeps
    // two orders made in a row from sharing it.
    m_orderCounter = number + 1;
    return TillOrder(number, Clock::instance().now().toLocalTime());
}

// Tells nobody by itself, so it belongs inside an update(), as in changeUser(). The current guest
// goes back to 1 because a number from the order before could lie past the new order's guests.
void TillSession::resetAfterSend()
{
    m_active = newOrder();
    m_selectedLine.reset();
    m_currentGuest = 1;
    m_currentCourse.reset();
}

// To be called once, as a second call would connect each signal again. The connections come before
// the calls below, so that a change these bring about is not missed. The two loads are coroutines
// that nobody waits for here; their results arrive later through update().
void TillSession::start()
{
    OfflineStore &store = m_context.store;
    const auto repaint = [this] { updateSoon(); };
    connect(&store, &OfflineStore::changed, this, repaint);
    connect(&store.shift(), &CashShift::changed, this, repaint);
    connect(&store.feed(), &OrdersFeed::changed, this, repaint);
    connect(&store.messages(), &TillMessages::changed, this, repaint);
    connect(&WorkplacePrefs::instance(), &WorkplacePrefs::changed, this, repaint);

    WorkplacePrefs::instance().setActiveUser(m_user.id);
    store.messages().setUser(m_user.id);
    if (m_openingTable)
        loadPriorRounds(*m_openingTable);
    watchOnline();
    loadHolds();
    store.sync();
    loadPersonalShift();
}

// The table is taken by value because the coroutine goes on after the caller has returned, when a
// reference might lead nowhere.
QCoro::Task<> TillSession::loadPriorRounds(MenuTable table)
{
    QPointer<TillSession> self(this);
    std::optional<PriorRounds> rounds;
    try {
        const Json tab = co_await TableRequests(m_api).tableTab(table.id);
        if (!self)
            co_return;
        rounds = priorRoundsOf(tab);
    } catch (const std::exception &) {
        co_return; // the rounds before only refine promotions; selling goes on
    }
    // While the request was out, the order may have moved to another table or given way to one
    // without a table; the rounds then belong to neither and are dropped.
    if (!self || !m_active.table || m_active.table->id != table.id || !rounds)
        co_return;
    // Set inside update(), so that the promotions are worked out again with the earlier rounds
    // known.
    update([&] {
        m_active.priorRoundsTotal = rounds->total;
        m_active.priorRoundPromotionIds = rounds->promotionIds;
    });
}

// Asks the port since when the user's shift is open and keeps just whether it is. m_personalShift
// thus has three states: not known, open and not open. Without an openSince function it stays as
// it was.
QCoro::Task<> TillSession::loadPersonalShift()
{
    if (!m_personalPort.openSince)
        co_return;
    QPointer<TillSession> self(this);
    // A copy, as m_user may be another cashier by the time the answer comes.
    const RosterUser asked = m_user;
    std::optional<QDateTime> since;
    try {
        since = co_await m_personalPort.openSince(m_api, asked);
    } catch (const std::exception &) {
        co_return; // the state stays as it was
    }
    // An answer about the user before a change of cashier says nothing of
    // the one selling now.
    if (!self || m_user.id != asked.id)
        co_return;
    update([&] { m_personalShift = since.has_value(); });
}

// Answers whether selling may go on. When the first answer says that no shift is open, runFlow
// gets its chance to open one, and the port is asked again, because the flow's own outcome is not
// read here. A session destroyed during a wait answers false.
QCoro::Task<bool> TillSession::ensurePersonalShift()
{
    if (m_personalShift == true)
        co_return true;
    QPointer<TillSession> self(this);
    co_await loadPersonalShift();
    if (!self)
        co_return false;
    // An empty optional is unequal to false, so a state that is not known, say after a failed
    // request, lets the sale pass. A shift known to be closed is what stops it.
    if (m_personalShift != false)
        co_return true;
    if (m_personalPort.runFlow)
        co_await m_personalPort.runFlow(m_user);
    if (!self)
        co_return false;
    co_await loadPersonalShift();
    if (!self)
        co_return false;
    co_return m_personalShift != false;
}

// Another cashier gets a new order, and one with lines is set aside in m_parked first; the same
// user given again just renews the user's data. The shift state goes back to not known, so that
// add() does not hold the new cashier to the answer about the one before.
void TillSession::changeUser(const RosterUser &user)
{
    const bool another = user.id != m_user.id;
    update([&] {
        if (another) {
            if (!m_active.isEmpty()) {
                m_active.id.reset(); // set aside on this till only
                m_parked.append(m_active);
            }
            resetAfterSend();
            m_personalShift.reset();
        }
        m_user = user;
    });
    WorkplacePrefs::instance().setActiveUser(user.id);
    m_context.store.messages().setUser(user.id);
    // Has to follow the update() above: the load asks about m_user and drops an answer about
    // anyone else.
    if (another)
        loadPersonalShift();
}

bool TillSession::isStopped(const QString &productId) const
{
    const std::shared_ptr<const Menu> snapshot = menu();
    return snapshot && snapshot->stopListProductIds.contains(productId);
}

// Builds the line for the current guest and course without touching the order; add() puts it
// there.
OrderLine TillSession::makeLine(const MenuProduct &product, std::optional<ProductVariant> variant,
                                QList<ModifierOption> modifiers, std::optional<QString> note,
                                QStringList excludedComponentIds) const
{
    OrderLineOptions options;
    options.variant = std::move(variant);
    options.modifiers = std::move(modifiers);
    options.guest = m_currentGuest;
    options.course = m_currentCourse;
    options.note = std::move(note);
    options.excludedComponentIds = std::move(excludedComponentIds);
    return OrderLine(product, pricing(), std::move(options));
}

// Refuses when the shift is known not to be open; a state not yet known still sells. When the
// order has the same item already, the quantity goes to that line, 2 and 1 making 3, and the new
// line's id never enters the order. The line to go on with is therefore the selected one, not the
// one passed in.
bool TillSession::add(const OrderLine &line)
{
    if (m_personalShift == false)
        return false;
    update([&] {
        for (OrderLine &existing : m_active.lines) {
            if (existing.sameItemAs(line)) {
                existing.qty += line.qty;
                m_selectedLine = existing.id;
                return;
            }
        }
        m_active.lines.append(line);
        m_selectedLine = line.id;
    });
    return true;
}

void TillSession::setWeight(const QString &lineId, double weight)
{
    update([&] {
        for (OrderLine &line : m_active.lines) {
            if (line.id == lineId)
                line.weight = weight;
        }
    });
}

// Lines of one product are added up whatever their options: 2 of one size and 3 of another give 5.
// A weighed line counts by its quantity, not its weight.
QHash<QString, int> TillSession::counts() const
{
    QHash<QString, int> counts;
    for (const OrderLine &line : m_active.lines)
        counts[line.product.id] += line.qty;
    return counts;
}

// ---- selection ----

void TillSession::toggleLine(const QString &lineId)
{
    update([&] {
        if (m_selectedLine == lineId)
            m_selectedLine.reset();
        else
            m_selectedLine = lineId;
    });
}

// The pointer leads into the order's own list and holds just until that list changes.
const OrderLine *TillSession::lineById(const QString &lineId) const
{
    for (const OrderLine &line : m_active.lines) {
        if (line.id == lineId)
            return &line;
    }
    return nullptr;
}

// A selection whose line has left the order reads as no selection.
const OrderLine *TillSession::selected() const
{
    return m_selectedLine ? lineById(*m_selectedLine) : nullptr;
}

// Both halves of a mix for either of them, any other line alone. Removing one half this way takes
// its partner along.
QList<OrderLine> TillSession::group(const OrderLine &line) const
{
    if (!line.mixId)
        return {line};
    QList<OrderLine> pair;
    for (const OrderLine &each : m_active.lines) {
        if (each.mixId == line.mixId)
            pair.append(each);
    }
    return pair;
}

namespace {

// Every line of the order that shares the line's group.
template <typename Change> void forGroup(TillOrder &order, const OrderLine &line, Change change)
{
    // The check that the line has a mixId matters: two empty optionals compare equal, so without
    // it a change to one plain line would reach each plain line of the order.
    for (OrderLine &each : order.lines) {
        if (each.id == line.id || (line.mixId && each.mixId == line.mixId))
            change(each);
    }
}

} // namespace

// ---- order settings ----

void TillSession::setChannel(const std::optional<QString> &key)
{
    // A channel and a delivery exclude each other: setting one clears the other, here and in
    // setDelivery(). Taking one away leaves the other alone.
    update([&] {
        m_active.source = key;
        if (key)
            m_active.delivery.reset();
    });
}

void TillSession::setTable(const TablePick &pick)
{
    update([&] { m_active.table = pick.table; });
}

void TillSession::setCustomer(const std::optional<LoyaltyCustomer> &customer)
{
    update([&] { m_active.customer = customer; });
}

void TillSession::setDelivery(const std::optional<DeliveryInfo> &delivery)
{
    update([&] {
        m_active.delivery = delivery;
        if (delivery)
            m_active.source.reset();
    });
}

bool TillSession::mayDiscount() const
{
    return m_user.has(QStringLiteral("order.discount"));
}

// A preset goes before the plain value, and a negative value without a preset changes nothing.
// Percent and amount are kept apart: setting one clears the other.
void TillSession::chooseDiscount(const DiscountChoice &choice)
{
    if (choice.preset) {
        const DiscountPreset &preset = *choice.preset;
        update([&] {
            if (preset.isPercent()) {
                // Clamped as a 64-bit number before the cast, so a huge value cannot wrap:
                // 4294967306 gives 100, where casting first would give 10.
                m_active.discountPercent = int(std::clamp<qint64>(preset.value, 0, 100));
                m_active.discountAmount.reset();
            } else {
                m_active.discountAmount = std::max<qint64>(0, preset.value);
                m_active.discountPercent = 0;
            }
            m_active.discountName = preset.name;
        });
        return;
    }
    if (choice.value >= 0)
        setDiscountPercent(choice.value);
}

// A unit is 100 of what the order counts in, rounded down: a subtotal of 12990 allows 129 units,
// and setDiscountUnits(200) then stores 12900.
qint64 TillSession::maxDiscountUnits() const
{
    return m_active.subtotal() / 100;
}

void TillSession::setDiscountUnits(qint64 units)
{
    const qint64 amount = std::clamp<qint64>(units, 0, maxDiscountUnits()) * 100;
    update([&] {
        m_active.discountAmount = amount;
        m_active.discountPercent = 0;
        // The name came from a preset, and an amount set by hand has none.
        m_active.discountName.reset();
    });
}

void TillSession::setDiscountPercent(int percent)
{
    update([&] {
        m_active.discountPercent = std::clamp(percent, 0, 100);
        m_active.discountAmount.reset();
        m_active.discountName.reset();
    });
}

// ---- line editing ----

TillSession::Step TillSession::inc()
{
    const OrderLine *line = selected();
    if (!line)
        return Step::Nothing;
    // A weighed line is not counted up or down; the caller learns that it has to be weighed again,
    // and nothing changes.
    if (line->weight)
        return Step::Reweigh;
    // A copy, since the pointer leads into the list that update() is about to change, while
    // forGroup() still compares with its id and mixId.
    const OrderLine chosen = *line;
    update([&] { forGroup(m_active, chosen, [](OrderLine &each) { ++each.qty; }); });
    return Step::Changed;
}

// Above 1 the quantity drops, for both halves of a mix; at 1 the line is removed, and `removed`,
// which may be null, receives what undo() needs.
TillSession::Step TillSession::dec(std::optional<LineRemoval> *removed)
{
    const OrderLine *line = selected();
    if (!line)
        return Step::Nothing;
    if (line->weight)
        return Step::Reweigh;
    const OrderLine chosen = *line;
    if (chosen.qty > 1) {
        update([&] { forGroup(m_active, chosen, [](OrderLine &each) { --each.qty; }); });
        return Step::Changed;
    }
    std::optional<LineRemoval> removal = remove(group(chosen));
    if (removed)
        *removed = std::move(removal);
    return Step::Removed;
}

bool TillSession::setQty(const QString &lineId, int qty)
{
    const OrderLine *line = lineById(lineId);
    // A quantity of 0 is refused and does not delete the line.
    if (!line || qty < 1 || qty > 999)
        return false;
    const OrderLine chosen = *line;
    update([&] { forGroup(m_active, chosen, [qty](OrderLine &each) { each.qty = qty; }); });
    return true;
}

// Answers the text to show when the line cannot be split, and none once it is. A line of 3 becomes
// a line of 2 with a piece of 1 right after it, which is then selected.
std::optional<QString> TillSession::split()
{
    const OrderLine *line = selected();
    // Mixes and weighed lines are tested before the quantity, so that they get their own text and
    // not the one about portions.
    if (line && line->mixId)
        return l().mixSplitWhole;
    if (line && line->weight)
        return l().weighedNoSplit;
    if (!line || line->qty <= 1)
        return l().splitNeedsPortions;
    const QString id = line->id;
    update([&] {
        const auto at = std::find_if(m_active.lines.begin(), m_active.lines.end(),
                                     [&](const OrderLine &each) { return each.id == id; });
        // Dereferenced without a check: selected() has just found this line, and the list has not
        // changed since.
        OrderLine &source = *at;
        --source.qty;
        OrderLineOptions options = source;
        options.qty = 1;
        // Made at the line's own list price, the piece carries no price
        // rule: the rule's note stays with the line it was priced for.
        const OrderLine piece(source.product, source.listPrice, options);
        // The piece is complete before the insert, and `source` is not used after it, because a
        // growing list may move its lines in memory.
        m_active.lines.insert(std::distance(m_active.lines.begin(), at) + 1, piece);
        m_selectedLine = piece.id;
    });
    return std::nullopt;
}

QList<LineMenuEntry> TillSession::lineMenu(const OrderLine &line) const
{
    QList<LineMenuEntry> entries;
    if (line.product.needsChoice() && !line.mixId)
        entries.append(LineMenuEntry::SizeAndModifiers);
    entries.append({LineMenuEntry::Comment, LineMenuEntry::Course});
    if (m_active.guestTabs >= 2)
        entries.append(LineMenuEntry::MoveToGuest);
    entries.append({LineMenuEntry::Discount, LineMenuEntry::Delete});
    return entries;
}

void TillSession::replaceOptions(const QString &lineId, const std::optional<ProductVariant> &variant,
                                 const QList<ModifierOption> &modifiers)
{
    if (!lineById(lineId))
        return;
    update([&] {
        for (OrderLine &line : m_active.lines) {
            if (line.id != lineId)
                continue;
            // The line is built anew, not patched, so an option that is not copied here falls back
            // to its default. Among these are mixId and portion; lineMenu() does not offer this
            // step for the halves of a mix.
            OrderLineOptions options;
            options.variant = variant;
            options.modifiers = modifiers;
            options.qty = line.qty;
            options.weight = line.weight;
            options.guest = line.guest;
            options.course = line.course;
            options.note = line.note;
            options.discountPercent = line.discountPercent;
            options.excludedComponentIds = line.excludedComponentIds;
            line = OrderLine(line.product, line.listPrice, std::move(options));
            // Set from the rebuilt line, whose id need not be the old one.
            m_selectedLine = line.id;
            return;
        }
    });
}

void TillSession::setNote(const QString &lineId, const QString &note)
{
    const OrderLine *line = lineById(lineId);
    if (!line)
        return;
    const OrderLine chosen = *line;
    // An empty text is stored as no note, so the line does not carry a blank one.
    const std::optional<QString> value = note.isEmpty() ? std::nullopt : std::optional(note);
    update([&] { forGroup(m_active, chosen, [&](OrderLine &each) { each.note = value; }); });
}

void TillSession::setCourse(const QString &lineId, int course)
{
    const OrderLine *line = lineById(lineId);
    if (!line || course < 0 || course > 4)
        return;
    const OrderLine chosen = *line;
    // 0 is the choice of no course and is stored as none; 1 to 4 are kept as they are.
    const std::optional<int> value = course == 0 ? std::nullopt : std::optional(course);
    update([&] { forGroup(m_active, chosen, [&](OrderLine &each) { each.course = value; }); });
}

void TillSession::moveToGuest(const QString &lineId, int guest)
{
    const OrderLine *line = lineById(lineId);
    if (!line || guest < 1 || guest > m_active.guestTabs)
        return;
    const OrderLine chosen = *line;
    update([&] { forGroup(m_active, chosen, [&](OrderLine &each) { each.guest = guest; }); });
}

void TillSession::setLineDiscount(const QString &lineId, int percent)
{
    const OrderLine *line = lineById(lineId);
    if (!line || percent < 0 || percent > 100)
        return;
    const OrderLine chosen = *line;
    update([&] { forGroup(m_active, chosen, [&](OrderLine &each) { each.discountPercent = percent; }); });
}

std::optional<LineRemoval> TillSession::deleteSelected()
{
    const OrderLine *line = selected();
    if (!line)
        return std::nullopt;
    return remove(group(*line));
}

std::optional<LineRemoval> TillSession::clearOrder()
{
    return remove(m_active.lines);
}

// The lines are taken by value because clearOrder() passes the order's own list, which shrinks
// below while `lines` is still being walked. Answers what undo() needs, or none when there was
// nothing to remove.
std::optional<LineRemoval> TillSession::remove(QList<OrderLine> lines)
{
    if (lines.isEmpty())
        return std::nullopt;
    LineRemoval removal;
    removal.orderUuid = m_active.clientUuid;
    for (const OrderLine &line : lines) {
        // The places are noted before anything is taken out, so they all refer to the same full
        // list; -1 marks a line that the order does not hold.
        const auto at = std::find_if(m_active.lines.cbegin(), m_active.lines.cend(),
                                     [&](const OrderLine &each) { return each.id == line.id; });
        removal.records.append(
            {at == m_active.lines.cend() ? -1 : int(std::distance(m_active.lines.cbegin(), at)), line});
    }
    // undo() inserts in this order and relies on it. With B and C taken from A B C D, B goes back
    // to place 1 and C to place 2. The other way round, C would land behind D and the result would
    // be A B D C.
    std::stable_sort(
        removal.records.begin(), removal.records.end(),
        [](const LineRemoval::Record &a, const LineRemoval::Record &b) { return a.index < b.index; });
    const OrderLine &first = lines.first();
    // The two halves of a mix are one item to the cashier, so they are named by the first half's
    // title and not as two items removed.
    const bool onePair = first.mixId && !first.mixId->isEmpty() &&
                         std::all_of(lines.begin(), lines.end(),
                                     [&](const OrderLine &line) { return line.mixId == first.mixId; });
    removal.label = lines.size() == 1 || onePair
                        ? first.title(currentLanguage())
                        : fmt(l().itemsRemoved, {{QStringLiteral("n"), QString::number(lines.size())}});
    update([&] {
        for (const OrderLine &line : lines) {
            m_active.lines.removeIf([&](const OrderLine &each) { return each.id == line.id; });
            // Noted inside the change, so that the promotion run at the end of update() already
            // finds the gift declined.
            if (line.promotionKind == u"gift" && line.promotionId)
                m_active.declinedGiftPromotionIds.insert(*line.promotionId);
            if (m_selectedLine == line.id)
                m_selectedLine.reset();
        }
    });
    return removal;
}

// Refused once another order is on the till, which its clientUuid tells, so that removed lines do
// not land in the next guest's order.
bool TillSession::undo(const LineRemoval &removal)
{
    if (removal.orderUuid != m_active.clientUuid || removal.records.isEmpty())
        return false;
    update([&] {
        for (const LineRemoval::Record &record : removal.records) {
            // A line that is already back is skipped, so undoing the same removal twice does not
            // double it.
            if (lineById(record.line.id))
                continue;
            // The order may have become shorter since, and a place can be -1; both are brought
            // into the list's range.
            const int at = std::clamp(record.index, 0, int(m_active.lines.size()));
            m_active.lines.insert(at, record.line);
        }
        m_selectedLine = removal.records.first().line.id;
    });
    return true;
}

QList<MenuProduct> TillSession::mixCandidates(const Menu &menu)
{
    QList<MenuProduct> candidates;
    for (const MenuProduct &product : menu.products) {
        // addMix() has no place for a size, modifiers or a weight, so products that need one of
        // these are left out.
        if (product.variants.isEmpty() && product.modifierGroups.isEmpty() && !product.soldByWeight)
            candidates.append(product);
    }
    return candidates;
}

// Makes two lines of half a portion, tied by one new mixId, that together cost as much as the
// dearer product. The mixId is what lets later edits treat them as one.
void TillSession::addMix(const MenuProduct &first, const MenuProduct &second)
{
    const PricingContext prices = pricing();
    // A price below zero counts as 0, as on a line of its own: the halves
    // are never negative lines.
    const qint64 a = std::max<qint64>(prices.priceOf(first), 0);
    const qint64 b = std::max<qint64>(prices.priceOf(second), 0);
    const qint64 pair = a > b ? a : b;
    OrderLineOptions options;
    options.qty = 1;
    options.portion = 0.5;
    options.mixId = newUuid();
    options.guest = m_currentGuest;
    options.course = m_currentCourse;
    options.priceOverride = pair / 2;
    const OrderLine firstHalf(first, prices, options);
    // The second half takes the rest, so no unit is lost in halving: a pair at 1001 is split into
    // 500 and 501.
    options.priceOverride = pair - pair / 2;
    const OrderLine secondHalf(second, prices, options);
    update([&] {
        m_active.lines.append(firstHalf);
        m_active.lines.append(secondHalf);
        m_selectedLine = firstHalf.id;
    });
}

// ---- guests and courses ----

void TillSession::addGuest()
{
    update([&] {
        ++m_active.guestTabs;
        m_currentGuest = m_active.guestTabs;
    });
}

void TillSession::selectGuest(int guest)
{
    if (guest < 1 || guest > m_active.guestTabs)
        return;
    update([&] { m_currentGuest = guest; });
}

// Answers a text when the guest still has lines. None comes back after a removal, but also when
// nothing was done because the number is out of range or one guest is left.
std::optional<QString> TillSession::removeGuest(int guest)
{
    if (m_active.guestTabs <= 1 || guest < 1 || guest > m_active.guestTabs)
        return std::nullopt;
    if (std::any_of(m_active.lines.cbegin(), m_active.lines.cend(),
                    [&](const OrderLine &line) { return line.guest == guest; }))
        return fmt(l().guestHasItems, {{QStringLiteral("n"), QString::number(guest)}});
    update([&] {
        // Guest numbers stay without gaps: with guest 2 of 4 removed, the lines of 3 and 4 move to
        // 2 and 3.
        for (OrderLine &line : m_active.lines) {
            if (line.guest > guest)
                --line.guest;
        }
        --m_active.guestTabs;
        if (m_currentGuest > guest)
            --m_currentGuest;
        // Needed when the last guest is removed while current: 3 is not above 3, so the step
        // before leaves it, and the limit brings it to 2.
        m_currentGuest = std::min(m_currentGuest, m_active.guestTabs);
    });
    return std::nullopt;
}

// Sets the order's number of guests, which is separate from guestTabs, the tabs that lines are
// assigned to; neither follows the other.
bool TillSession::setGuestCount(int guests)
{
    if (guests < 1 || guests > 50)
        return false;
    update([&] { m_active.guests = guests; });
    return true;
}

void TillSession::setCurrentCourse(int course)
{
    if (course < 0 || course > 4)
        return;
    // Holds for lines made from now on by makeLine() and addMix(); those already in the order keep
    // their course.
    update([&] { m_currentCourse = course == 0 ? std::nullopt : std::optional(course); });
}

void TillSession::chooseGroup(const QString &id)
{
    // The subgroup and heading were picked within the group before, so they are cleared with it.
    updateBoard([&] {
        m_board.selectedGroup = id;
        m_board.selectedSubgroup.reset();
        m_board.heading.reset();
    });
}

void TillSession::chooseSubgroup(const std::optional<QString> &id)
{
    updateBoard([&] { m_board.selectedSubgroup = id; });
}

void TillSession::chooseHeading(const QString &id)
{
    updateBoard([&] {
        m_board.heading = id;
        m_board.selectedSubgroup.reset();
    });
}

// The search field also takes typed codes: a text long enough that stands for a product gives the
// match and empties the field, and any other text becomes the search.
std::optional<ScanMatch> TillSession::query(const QString &text)
{
    const QString code = text.trimmed();
    if (code.size() >= ScanBuffer::kMinCodeLength) {
        // The menu pointer is a temporary that lives through this call; that is enough, as
        // ScanMatch holds its product by value.
        if (std::optional<ScanMatch> match = resolveScan(menu().get(), code)) {
            updateBoard([&] { m_board.searchQuery.clear(); });
            return match;
        }
    }
    updateBoard([&] { m_board.searchQuery = text; });
    return std::nullopt;
}

void TillSession::scanKey(const QString &text)
{
    // Monotonic time, because a change of the wall clock between two keys would falsify the gap
    // that tells a scan from typing.
    m_scan.key(text, Clock::instance().monotonicMs());
}

std::optional<QString> TillSession::scanEnter()
{
    return m_scan.enter(Clock::instance().monotonicMs());
}

} // namespace velk::till
