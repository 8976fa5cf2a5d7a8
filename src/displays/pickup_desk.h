#pragma once

#include "core/json.h"
#include "core/menu/board_settings.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "displays/board_chime.h"
#include "displays/board_number.h"
#include "displays/pickup_seam.h"
#include "platform/namespaces.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace velk::platform {
class ClockTimer;
} // namespace velk::platform

namespace velk::sync {
class LiveRefresh;
class OfflineStore;
} // namespace velk::sync

namespace velk::displays {

// The pickup screen's state and moves, apart from its page: the location's
// counter orders (those at no table) from the store's feed with the outbox
// laid over, when each was first seen ready, the chime when orders become
// ready, the hand-out and its undo (both through the outbox, so they work
// without the service), and the board mode with its call of a ready number.
//
// start() listens to the store, takes the orders a first time (silently:
// what is ready when the screen opens was ready before) and runs the
// location's own live refresh (5 s without the event stream). close() stops
// the refresh and the timers and lets the audio go; a hand-out still running
// then shows no toast. changed() asks the page to repaint.
class PickupDesk : public QObject
{
    Q_OBJECT
public:
    // In board mode the board repaints this often, so that ready numbers
    // leave it on time while no order changes.
    static constexpr qint64 kBoardRepaintMs = 20'000;

    PickupDesk(OfflineStore &store, ServiceClient api, RosterUser user, PickupSeam seam,
               QObject *parent = nullptr);
    ~PickupDesk() override;

    void start();
    void close();
    bool isOpen() const { return !m_closed; }
    LiveRefresh *liveRefresh() const { return m_refresher; }

    // ---- what the page shows ----

    // The board's look: the menu's board block, or every default.
    BoardInfo board() const;
    // The counter orders as of the last take, in the feed's order.
    const QList<Json> &orders() const { return m_orders; }
    // Counter orders being prepared ("new", "in_progress").
    QList<Json> cooking() const;
    // Counter orders ready for collection, however long they have been.
    QList<Json> ready() const;
    // The numbers on the board now: ready ones leave it autoHideMinutes
    // after they were first seen ready (never with 0).
    QList<BoardNumber> boardOrders() const;
    // The feed came from the service (or the main till) at its last read.
    bool live() const { return m_live; }
    // Live, or the store holds some order: the offline mark may show.
    bool loaded() const { return m_loaded; }
    bool boardMode() const { return m_boardMode; }
    const std::optional<QString> &flashNumber() const { return m_flash; }
    // When the order was first seen ready; none when it is not ready.
    std::optional<QDateTime> readySince(const QString &orderId) const;
    bool boardRepainting() const;
    bool flashing() const;

    // An order's number as the board shows it.
    QString numberText(const Json &order) const;

    // ---- moves ----

    // Takes the store's orders (the store's listener).
    void apply();
    // The feed from the service (single flight in the store).
    QCoro::Task<> refresh();
    // A ready tile's tap: a paid order is marked completed through the
    // outbox and a toast offers to take it back.
    QCoro::Task<> handOut(Json order);
    // The toast's "Вернуть": the order goes back to ready through the outbox.
    QCoro::Task<> undo(Json order);
    void setBoardMode(bool on);
    void playChime();
    // Calls the order's number over the board for flashSeconds (board mode,
    // flash on).
    void showFlash(const Json &order);

Q_SIGNALS:
    void changed();

private:
    bool setStatus(const Json &order, const QString &status);
    void toast(const QString &text, bool error, QString actionLabel = {}, std::function<void()> action = {});
    void releaseAudio();
    void notify();

    OfflineStore &m_store;
    ServiceClient m_api;
    RosterUser m_user;
    PickupSeam m_seam;
    QList<Json> m_orders;
    QSet<QString> m_readyIds;
    QHash<QString, QDateTime> m_readySince;
    bool m_first = true;
    bool m_started = false;
    bool m_live = false;
    bool m_loaded = false;
    bool m_boardMode = false;
    std::optional<QString> m_flash;
    ClockTimer *m_flashTimer = nullptr;
    ClockTimer *m_repaintTimer = nullptr;
    LiveRefresh *m_refresher = nullptr;
    BoardChime m_chime;
    bool m_closed = false;
};

} // namespace velk::displays
