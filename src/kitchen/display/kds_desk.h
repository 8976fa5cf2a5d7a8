#pragma once

#include "core/json.h"
#include "core/service/service_client.h"
#include "kitchen/display/kds_seam.h"
#include "kitchen/display/kds_undo_entry.h"
#include "platform/namespaces.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::platform {
class ClockTimer;
} // namespace velk::platform

namespace velk::sync {
class LiveRefresh;
class OfflineStore;
} // namespace velk::sync

namespace velk::kitchen {

// The kitchen display's state and moves, apart from its page: the orders it
// shows (the store's feed with the outbox laid over, less the dishes being
// removed), the station filter, the dishes being queued, the undo stack and
// the view shown. Dish states always go through the outbox; a cancellation
// goes to the service and falls back to the outbox only without an answer
// and with the location's offline operations; a removal is never queued. It
// acts for no person: no request names a user.
//
// start() runs the location's live refresh (5 s without the event stream)
// and a one-second tick; close() stops both, and nothing still running lands
// after it. changed() asks the page to lay out and repaint: on every store
// notification and every change made here. ticked() asks only for a repaint:
// time moves the clocks and colours of the cards, never their places.
class KdsDesk : public QObject
{
    Q_OBJECT
public:
    static constexpr int kUndoKept = 30;
    static constexpr qint64 kTickMs = 1'000;

    KdsDesk(OfflineStore &store, ServiceClient api, KdsSeam seam, QObject *parent = nullptr);
    ~KdsDesk() override;

    OfflineStore &store() const { return m_store; }
    const ServiceClient &api() const { return m_api; }

    void start();
    void close();
    bool isOpen() const { return !m_closed; }
    bool ticking() const;
    LiveRefresh *liveRefresh() const { return m_live; }

    // ---- what the page shows ----

    // The orders of the feed, less the dishes being removed.
    const QList<Json> &orders() const;
    // The orders with something of the selected station left to cook.
    QList<const Json *> cards() const;
    QStringList stations() const;
    const std::optional<QString> &station() const { return m_station; }
    void setStation(std::optional<QString> station);
    bool dishesView() const { return m_dishes; }
    void setDishesView(bool on);
    bool inFlight(const QString &itemId) const { return m_inFlight.contains(itemId); }
    const QList<KdsUndoEntry> &undoStack() const { return m_undo; }
    // The store has no orders and has not read the feed yet.
    bool waiting() const;
    // The store has orders but its last read did not reach the service.
    bool offline() const;
    bool loaded() const;

    // ---- moves ----

    // A dish row's tap: on to its next state (nothing while it is queued).
    void tapItem(const Json &order, const QString &itemId);
    // A card header's tap: every dish of the card left to cook to "ready",
    // in one change.
    void tapHeader(const Json &order);
    // Moves the dishes of the order to `state` in one outbox entry, leaving
    // an undo entry; false when nothing moved (no dishes, or the outbox
    // could not store it, and then nothing is left to undo).
    bool advance(const QString &orderId, const QList<std::pair<QString, QString>> &before,
                 const QString &state);
    // Takes the newest change back, one outbox entry per earlier state;
    // "Нечего возвращать" when nothing is left.
    void undo();
    // Asks for the reason, then cancels the order (see the class comment);
    // refreshes the feed in every case once asked.
    QCoro::Task<> cancelOrder(Json order);
    // Asks for the reason, then removes the dish at the service; it shows
    // again at the refresh when that failed.
    QCoro::Task<> removeItem(Json order, QString itemId);
    // The feed from the service (single flight in the store).
    QCoro::Task<> refresh();

Q_SIGNALS:
    void changed();
    void ticked();

private:
    void notify();

    OfflineStore &m_store;
    ServiceClient m_api;
    KdsSeam m_seam;
    std::optional<QString> m_station;
    bool m_dishes = false;
    QSet<QString> m_inFlight;
    QList<KdsUndoEntry> m_undo;
    // Dishes being removed: "<order id>\n<item id>".
    QSet<QString> m_removing;
    mutable QList<Json> m_shown;
    mutable bool m_shownStale = true;
    LiveRefresh *m_live = nullptr;
    ClockTimer *m_tick = nullptr;
    bool m_closed = false;
};

} // namespace velk::kitchen
