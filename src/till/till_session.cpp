/*
 * Holds the state of a cashier's work at the till: the active and parked orders, the board's
 * selection, the payment progress and what is known of the personal shift. Once the session is
 * built, changes to the order and the board go through update, which also recomputes promotions,
 * signals the change and refreshes the customer display. start subscribes to the stores and begins
 * the loads. These are coroutines that may resume after the session is gone or its state has moved
 * on, so they check both before writing.
 */
#include "till/till_session.h"

#include "core/menu.h"
#include "core/menu_source.h"
#include "core/pricing_context.h"
#include "core/table_requests.h"
#include "i18n/current_language.h"
#include "platform/clock.h"
#include "shell/workplace_prefs.h"
#include "sync/offline_store.h"
#include "till/customer_display_seam.h"
#include "till/promotions.h"

#include <QPointer>

#include <cmath>

namespace velk::inline till {

namespace {

// The tab's rounds as the till needs them: their total, rounded, and every
// promotion already given at the table. None for a tab without orders; a
// tab of another shape throws.
struct PriorRounds
{
    qint64 total = 0;
    QSet<QString> promotionIds;
};

std::optional<PriorRounds> priorRoundsOf(const Json &tab)
{
    const Json &object = json::reqObject(tab, "tab");
    if (json::isAbsent(object, "orders"))
        return std::nullopt;
    const Json &orders = json::reqArray(object["orders"], "orders");
    if (orders.empty())
        return std::nullopt;
    PriorRounds rounds;
    // The total is the tab's own figure, not a sum over its orders, and halves round away from
    // zero: 1250.5 becomes 1251.
    rounds.total = std::llround(json::optNum(object, "total", 0));
    for (const Json &order : orders) {
        const Json &items = json::reqObject(order, "order").value("items", Json::array());
        if (!items.is_array())
            continue;
        for (const Json &item : items) {
            if (!item.is_object())
                continue;
            const auto found = item.find("promotionId");
            if (found != item.end() && found->is_string())
                rounds.promotionIds.insert(QString::fromStdString(found->get<std::string>()));
        }
    }
    return rounds;
}

} // namespace

TillSession::TillSession(ServiceClient api, RosterUser user, TillOpening opening, QObject *parent)
    : QObject(parent)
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

std::shared_ptr<const Menu> TillSession::menu()
{
    return MenuSource::current();
}

// The change runs first, so that promotions are worked out on the order as it now stands. Without
// a menu they are left as they were, but the signal and the display still follow.
void TillSession::update(const std::function<void()> &change)
{
    if (change)
        change();
    if (const std::shared_ptr<const Menu> snapshot = menu()) {
        const PricingContext pricing{.menu = snapshot, .at = Clock::instance().now().toLocalTime()};
        applyAutoPromotions(m_active, snapshot->promotions, snapshot->products, pricing);
    }
    // Raised before the signal, so that a slot reading the revision already sees the new one.
    ++m_revision;
    Q_EMIT changed();
    publishDisplay();
}

void TillSession::publishDisplay()
{
    const auto &show = customerDisplay().showOrder;
    if (!show)
        return;
    const std::shared_ptr<const Menu> snapshot = menu();
    show(m_active, snapshot ? snapshot->currency : QString(), m_paymentProgress, currentLanguage());
}

// Payment progress concerns the customer display alone: neither the revision nor the changed
// signal is touched.
void TillSession::setPaymentProgress(std::optional<PaymentProgress> progress)
{
    m_paymentProgress = std::move(progress);
    publishDisplay();
}

TillOrder TillSession::newOrder()
{
    return TillOrder(m_orderCounter++, Clock::instance().now().toLocalTime());
}

// Clears what belongs to one order. Parked orders, the board's selection and the personal shift
// state stay.
void TillSession::resetAfterSend()
{
    m_active = newOrder();
    m_selectedLine.reset();
    m_currentGuest = 1;
    m_currentCourse.reset();
}

void TillSession::start()
{
    OfflineStore &store = OfflineStore::instance();
    // An update without a change still recomputes the promotions against the current menu and
    // time.
    const auto repaint = [this] { update(); };
    // The signals are connected before the sync below, so that changes it reports are not missed.
    // A second call to start would connect them again and repaint twice.
    connect(&store, &OfflineStore::changed, this, repaint);
    connect(&store.shift(), &CashShift::changed, this, repaint);
    connect(&store.feed(), &OrdersFeed::changed, this, repaint);
    connect(&store.messages(), &TillMessages::changed, this, repaint);
    connect(&WorkplacePrefs::instance(), &WorkplacePrefs::changed, this, repaint);

    WorkplacePrefs::instance().setActiveUser(m_user.id);
    store.messages().setUser(m_user.id);
    if (m_openingTable)
        loadPriorRounds(*m_openingTable);
    store.sync();
    loadPersonalShift();
}

// The table is taken by value, because the coroutine goes on after its caller has returned and a
// reference could dangle.
QCoro::Task<> TillSession::loadPriorRounds(MenuTable table)
{
    // Becomes null when the session is destroyed. After every co_await it must be tested before a
    // member is used.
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
    // While the request ran, the order may have been replaced or moved to another table; its
    // rounds must not be mixed with those of the table asked about.
    if (!self || !m_active.table || m_active.table->id != table.id || !rounds)
        co_return;
    update([&] {
        m_active.priorRoundsTotal = rounds->total;
        m_active.priorRoundPromotionIds = rounds->promotionIds;
    });
}

QCoro::Task<> TillSession::loadPersonalShift()
{
    if (!m_personalPort.openSince)
        co_return;
    QPointer<TillSession> self(this);
    // A copy, since m_user can change while the question is under way.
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

// The state has three values: open, closed and undetermined. If it is undetermined and the load
// fails, it stays so and selling is allowed. If it is closed, the clock-in flow runs and the state
// is asked again, so the answer rests on the port and not on how the flow ended.
QCoro::Task<bool> TillSession::ensurePersonalShift()
{
    if (m_personalShift == true)
        co_return true;
    QPointer<TillSession> self(this);
    co_await loadPersonalShift();
    if (!self)
        co_return false;
    // An empty optional also differs from false, so only a shift known to be closed goes on to the
    // flow.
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

void TillSession::changeUser(const RosterUser &user)
{
    // Compared before the update, which overwrites m_user.
    const bool another = user.id != m_user.id;
    update([&] {
        if (another) {
            // The former cashier's order is kept among the parked ones, unless it is empty. When
            // the same user is set again, the order stays active and only the user's data is
            // renewed.
            if (!m_active.isEmpty())
                m_parked.append(m_active);
            resetAfterSend();
            m_personalShift.reset();
        }
        m_user = user;
    });
    WorkplacePrefs::instance().setActiveUser(user.id);
    OfflineStore::instance().messages().setUser(user.id);
    // Comes after m_user is set, because the load asks about the user it finds there.
    if (another)
        loadPersonalShift();
}

bool TillSession::isStopped(const QString &productId) const
{
    // Without a menu no product counts as stopped.
    const std::shared_ptr<const Menu> snapshot = menu();
    return snapshot && snapshot->stopListProductIds.contains(productId);
}

OrderLine TillSession::makeLine(const MenuProduct &product, std::optional<ProductVariant> variant,
                                QList<ModifierOption> modifiers, std::optional<QString> note,
                                QStringList excludedComponentIds) const
{
    // The line takes the guest and course selected now; changing them later does not move lines
    // already made.
    OrderLineOptions options;
    options.variant = std::move(variant);
    options.modifiers = std::move(modifiers);
    options.guest = m_currentGuest;
    options.course = m_currentCourse;
    options.note = std::move(note);
    options.excludedComponentIds = std::move(excludedComponentIds);
    return OrderLine(product, PricingContext::current(), std::move(options));
}

bool TillSession::add(const OrderLine &line)
{
    // Only a shift known to be closed refuses the line; an undetermined one lets it through.
    if (m_personalShift == false)
        return false;
    update([&] {
        // An equal item raises the quantity of its line: 2 on the order and 1 added give 3. The
        // return leaves only the lambda, so update still finishes and add reports true.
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

QHash<QString, int> TillSession::counts() const
{
    // Lines of one product with different options add up, so 2 and 1 give 3. Weight plays no part.
    QHash<QString, int> counts;
    for (const OrderLine &line : m_active.lines)
        counts[line.product.id] += line.qty;
    return counts;
}

void TillSession::chooseGroup(const QString &id)
{
    // A subgroup belongs to its root group and a heading replaces the group view, so both are
    // dropped.
    update([&] {
        m_board.selectedGroup = id;
        m_board.selectedSubgroup.reset();
        m_board.heading.reset();
    });
}

void TillSession::chooseSubgroup(const std::optional<QString> &id)
{
    update([&] { m_board.selectedSubgroup = id; });
}

void TillSession::chooseHeading(const QString &id)
{
    // The selected group is kept beneath the heading; only the subgroup goes.
    update([&] {
        m_board.heading = id;
        m_board.selectedSubgroup.reset();
    });
}

std::optional<ScanMatch> TillSession::query(const QString &text)
{
    const QString code = text.trimmed();
    if (code.size() >= ScanBuffer::kMinCodeLength) {
        // Text long enough for a code is tried as a scan first. A match empties the search, so the
        // board does not stay filtered by the code.
        if (std::optional<ScanMatch> match = resolveScan(menu().get(), code)) {
            update([&] { m_board.searchQuery.clear(); });
            return match;
        }
    }
    // The search keeps the text as typed, blanks included; trimming served only the code lookup.
    update([&] { m_board.searchQuery = text; });
    return std::nullopt;
}

void TillSession::scanKey(const QString &text)
{
    // Keys and Enter must be timed by the same monotonic clock, which a change of the wall time
    // does not disturb.
    m_scan.key(text, Clock::instance().monotonicMs());
}

std::optional<QString> TillSession::scanEnter()
{
    return m_scan.enter(Clock::instance().monotonicMs());
}

} // namespace velk::inline till
