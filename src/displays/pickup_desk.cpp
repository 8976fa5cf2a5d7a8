/*
 * Keeps the pickup screen's lists in step with the store and turns taps into queued status writes.
 * Signals from the feed, the outbox and the store all lead to apply(), which takes the active
 * orders afresh, compares them with the ready ids of the take before and then asks for a repaint.
 * The moves do not edit m_orders: setStatus() writes to the outbox, and the new status comes back
 * through apply(). start() takes effect once and close() is final, because the moves test m_closed
 * first, also in coroutines that resume after it.
 */
#include "displays/pickup_desk.h"

#include "core/menu/menu.h"
#include "core/service/api_rejected.h"
#include "i18n/floor_l.h"
#include "i18n/string_table.h"
#include "platform/clock.h"
#include "platform/sound_player.h"
#include "sync/lenient_json.h"
#include "sync/live_refresh.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "sync/outbox.h"

#include <QPointer>

#include <stdexcept>

namespace velk::displays {

namespace lenient = sync::lenient;

namespace {

QString textOf(const Json &row, const char *key)
{
    return lenient::text(row, key).value_or(QString());
}

// A missing tableName and a null one both mean a counter order. Any other value, an empty string
// included, puts the order at a table and keeps it off this screen.
bool atTable(const Json &order)
{
    const Json *table = lenient::member(order, "tableName");
    return table && !table->is_null();
}

bool preparing(const Json &order)
{
    const QString status = textOf(order, "status");
    return status == u"new" || status == u"in_progress";
}

bool isReady(const Json &order)
{
    return textOf(order, "status") == u"ready";
}

// A queued write the outbox could not store.
struct NotQueued : std::runtime_error
{
    NotQueued()
        : std::runtime_error("the outbox did not store the entry")
    {}
};

} // namespace

PickupDesk::PickupDesk(OfflineStore &store, ServiceClient api, RosterUser user, PickupSeam seam,
                       QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_seam(std::move(seam))
{}

PickupDesk::~PickupDesk()
{
    close();
}

void PickupDesk::start()
{
    if (m_closed || m_started)
        return;
    // A queued status shows through the outbox's change before any read;
    // a new menu changes the board's look.
    connect(&m_store.feed(), &OrdersFeed::changed, this, &PickupDesk::apply);
    connect(&m_store.outbox(), &Outbox::changed, this, &PickupDesk::apply);
    connect(&m_store, &OfflineStore::changed, this, &PickupDesk::apply);
    // m_started is still false here, so this take emits no changed(), and m_first keeps it silent.
    apply();
    m_started = true;
    // The refresher keeps the callback, so it holds a guarded pointer and does nothing once the
    // desk is gone.
    QPointer<PickupDesk> self(this);
    m_refresher = new sync::LiveRefresh(
        m_api.locationId,
        [self]() -> QCoro::Task<> {
            if (self)
                co_await self->refresh();
        },
        sync::LiveRefresh::kDefaultFallbackMs, this);
    m_refresher->start();
}

// A second call does nothing, so the destructor can follow an earlier close.
void PickupDesk::close()
{
    if (m_closed)
        return;
    // Set before the rest, so that whatever is raised while things are taken down already finds
    // the desk closed.
    m_closed = true;
    disconnect(&m_store.feed(), nullptr, this, nullptr);
    disconnect(&m_store.outbox(), nullptr, this, nullptr);
    disconnect(&m_store, nullptr, this, nullptr);
    if (m_refresher)
        m_refresher->stop();
    if (m_flashTimer)
        m_flashTimer->stop();
    if (m_repaintTimer)
        m_repaintTimer->stop();
    releaseAudio();
}

BoardInfo PickupDesk::board() const
{
    const std::shared_ptr<const Menu> menu = m_store.menu();
    return menu ? menu->board : BoardInfo();
}

QString PickupDesk::numberText(const Json &order) const
{
    const Json *number = lenient::member(order, "number");
    return board().settings.numberOf(number ? *number : Json());
}

QList<Json> PickupDesk::cooking() const
{
    QList<Json> out;
    for (const Json &order : m_orders)
        if (preparing(order))
            out.append(order);
    return out;
}

QList<Json> PickupDesk::ready() const
{
    QList<Json> out;
    for (const Json &order : m_orders)
        if (isReady(order))
            out.append(order);
    return out;
}

QList<BoardNumber> PickupDesk::boardOrders() const
{
    const int hide = board().settings.autoHideMinutes;
    const QDateTime now = Clock::instance().now();
    // With 5 minutes at 12:10 the cutoff is 12:05: an order ready since 12:05:00 stays and one
    // from 12:04:59 goes. With 0 the cutoff would be now, hence the separate test for 0 below.
    const QDateTime cutoff = now.addSecs(-60 * qint64(hide));
    QList<BoardNumber> out;
    for (const Json &order : m_orders) {
        const QString id = textOf(order, "id");
        const Json *number = lenient::member(order, "number");
        if (preparing(order)) {
            out.append({id, number ? *number : Json(), false});
        } else if (isReady(order)) {
            // A ready order with no recorded time counts as ready just now, so it is shown.
            const QDateTime since = m_readySince.value(id, now);
            if (hide == 0 || since >= cutoff)
                out.append({id, number ? *number : Json(), true});
        }
    }
    return out;
}

std::optional<QDateTime> PickupDesk::readySince(const QString &orderId) const
{
    const auto found = m_readySince.constFind(orderId);
    if (found == m_readySince.constEnd())
        return std::nullopt;
    return *found;
}

bool PickupDesk::boardRepainting() const
{
    return m_repaintTimer && m_repaintTimer->isActive();
}

bool PickupDesk::flashing() const
{
    return m_flashTimer && m_flashTimer->isActive();
}

void PickupDesk::apply()
{
    if (m_closed)
        return;
    const QList<Json> &feed = m_store.feed().activeOrders();
    QList<Json> counter;
    QSet<QString> nowReady;
    for (const Json &order : feed) {
        if (atTable(order))
            continue;
        counter.append(order);
        if (isReady(order))
            nowReady.insert(textOf(order, "id"));
    }
    if (!m_first) {
        // Points into counter, so it must be used before counter is moved into m_orders below. If
        // A was ready and now A, B and C are, the chime sounds once and C, the last in the feed,
        // is the number called.
        const Json *lastNew = nullptr;
        for (const Json &order : counter)
            if (isReady(order) && !m_readyIds.contains(textOf(order, "id")))
                lastNew = &order;
        if (lastNew) {
            playChime();
            if (m_boardMode)
                showFlash(*lastNew);
        }
    }
    m_first = false;
    const QDateTime now = Clock::instance().now();
    // Times of orders no longer ready are dropped, and those still ready keep their first one. An
    // order that leaves ready and comes back therefore starts its time on the board again.
    m_readySince.removeIf([&](const auto &entry) { return !nowReady.contains(entry.key()); });
    for (const QString &id : nowReady)
        if (!m_readySince.contains(id))
            m_readySince.insert(id, now);
    m_readyIds = nowReady;
    m_orders = std::move(counter);
    m_live = m_store.feed().ordersLoaded();
    m_loaded = m_live || !feed.isEmpty();
    if (m_started)
        notify();
}

QCoro::Task<> PickupDesk::refresh()
{
    if (m_closed)
        co_return;
    co_await m_store.feed().refreshOrders();
}

bool PickupDesk::setStatus(const Json &order, const QString &status)
{
    return m_store.outbox().enqueueOrderStatus(textOf(order, "id"), status, m_user.id);
}

// The order is taken by value because the coroutine can suspend and the toast's action needs it
// later. An unpaid order gets an error toast and no write.
QCoro::Task<> PickupDesk::handOut(Json order)
{
    if (m_closed)
        co_return;
    const FloorL &t = floorL();
    const QString n = numberText(order);
    const Json *paidAt = lenient::member(order, "paidAt");
    if (!paidAt || paidAt->is_null()) {
        toast(fmt(t.pickupUnpaid, {{u"n"_qs, n}}), true);
        co_return;
    }
    QPointer<PickupDesk> self(this);
    try {
        // NotQueued ends in the std::exception handler below and shows the no-connection text,
        // while a refusal shows its own.
        if (!setStatus(order, QStringLiteral("completed")))
            throw NotQueued();
        // self comes first: m_closed is read through this, which must still exist.
        if (!self || m_closed)
            co_return;
        toast(fmt(t.pickupHandedOver, {{u"n"_qs, n}}), false, t.undo, [self, order] {
            if (self)
                self->undo(order);
        });
        co_await refresh();
    } catch (const ApiRejected &refused) {
        if (self && !self->m_closed)
            self->toast(refused.text(), true);
    } catch (const std::exception &) {
        if (self && !self->m_closed)
            self->toast(floorL().noConnection, true);
    }
}

// Unlike a hand-out, a failed write does not end the move: after the toast the feed is still read
// again, so the screen shows what the store holds.
QCoro::Task<> PickupDesk::undo(Json order)
{
    if (m_closed)
        co_return;
    QPointer<PickupDesk> self(this);
    try {
        if (!setStatus(order, QStringLiteral("ready")))
            throw NotQueued();
    } catch (const ApiRejected &refused) {
        toast(refused.text(), true);
    } catch (const std::exception &) {
        toast(floorL().noConnection, true);
    }
    if (!self)
        co_return;
    co_await refresh();
}

void PickupDesk::setBoardMode(bool on)
{
    if (m_closed)
        return;
    // Both timers stop on any switch, so turning the mode on again starts a full repaint interval
    // and no earlier call of a number survives.
    if (m_repaintTimer)
        m_repaintTimer->stop();
    if (m_flashTimer)
        m_flashTimer->stop();
    if (on) {
        if (!m_repaintTimer) {
            m_repaintTimer = new ClockTimer(this);
            connect(m_repaintTimer, &ClockTimer::timeout, this, &PickupDesk::notify);
        }
        m_repaintTimer->start(kBoardRepaintMs);
    }
    m_boardMode = on;
    m_flash.reset();
    notify();
}

// Emits nothing itself: within apply() the notification at the end of the take brings the number
// to the page.
void PickupDesk::showFlash(const Json &order)
{
    if (m_closed || !m_boardMode)
        return;
    const BoardSettings settings = board().settings;
    if (!settings.flash)
        return;
    // A new call replaces the one on show and gets its full time.
    if (m_flashTimer)
        m_flashTimer->stop();
    const Json *number = lenient::member(order, "number");
    m_flash = settings.numberOf(number ? *number : Json());
    // Made and connected once, then reused; connecting on each call would run the handler several
    // times per timeout.
    if (!m_flashTimer) {
        m_flashTimer = new ClockTimer(this);
        m_flashTimer->setSingleShot(true);
        connect(m_flashTimer, &ClockTimer::timeout, this, [this] {
            if (m_closed)
                return;
            m_flash.reset();
            notify();
        });
    }
    // Widened before multiplying, so that the milliseconds are not computed in int.
    m_flashTimer->start(qint64(settings.flashSeconds) * 1000);
}

void PickupDesk::playChime()
{
    if (m_closed || !m_seam.audio)
        return;
    m_chime.play(m_seam.audio(), board().settings);
}

// The chime was given the player, so it lets go before the page drops it. There is no m_closed
// test, since close() calls this with the flag already set.
void PickupDesk::releaseAudio()
{
    m_chime.release();
    if (m_seam.releaseAudio)
        m_seam.releaseAudio();
}

void PickupDesk::toast(const QString &text, bool error, QString actionLabel, std::function<void()> action)
{
    if (!m_closed && m_seam.toast)
        m_seam.toast(text, error, std::move(actionLabel), std::move(action));
}

void PickupDesk::notify()
{
    if (!m_closed)
        Q_EMIT changed();
}

} // namespace velk::displays
