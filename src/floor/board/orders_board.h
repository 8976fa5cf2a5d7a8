#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "floor/board/board_card.h"
#include "floor/board/board_seam.h"
#include "floor/board/order_row_text.h"
#include "platform/namespaces.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::platform {
class ClockTimer;
} // namespace velk::platform

namespace velk::sync {
class OfflineStore;
} // namespace velk::sync

namespace velk::floor {

// The orders board's state and its load cycle, apart from its page: the
// store's active orders, outbox and cached deliveries and banquets, the
// unpaid checks it fetches itself, whether the last load reached the
// service, and the runner of the board's actions. changed() asks the page
// to repaint: when the store notifies, when a load starts or lands, and
// every 30 seconds so the countdowns move on. Once closed (or gone) nothing
// of a load or an action still running lands.
class OrdersBoard : public QObject
{
    Q_OBJECT
public:
    enum Tab { Orders = 0, Deliveries = 1, Banquets = 2 };
    static constexpr qint64 kRepaintMs = 30'000;

    OrdersBoard(OfflineStore &store, ServiceClient api, RosterUser user, int initialTab, BoardSeam seam,
                QObject *parent = nullptr);

    OfflineStore &store() const { return m_store; }
    const ServiceClient &api() const { return m_api; }
    const RosterUser &user() const { return m_user; }
    const BoardSeam &seam() const { return m_seam; }
    // A toast while the page is open; nothing once it closed.
    void toast(const QString &text, bool error) const;

    int tab() const { return m_tab; }
    void setTab(int tab) { m_tab = tab; }
    const QList<Json> &unpaid() const { return m_unpaid; }
    bool offline() const { return m_offline; }
    bool loading() const { return m_running > 0; }
    // Orders being completed by an action under way (the order actions).
    QSet<QString> &completing() { return m_completing; }

    // The rows of the orders tab, none while the store has neither loaded the
    // feed nor kept a copy; the cached deliveries and banquets, none while
    // never fetched.
    std::optional<QList<Json>> orders() const;
    std::optional<QList<Json>> deliveries() const;
    std::optional<QList<Json>> banquets() const;
    // "Заказы · 3", "Доставки", …, a count only once its list is there.
    QStringList tabLabels() const;
    // How rows and amounts read now, in the interface language.
    OrderRowText text() const;

    // The refused entries, each with "Повторить" and "Скрыть" acting on it by
    // its clientUuid; the money entries waiting, oldest first.
    QList<BoardCard> rejectedCards() const;
    QList<BoardCard> pendingCards() const;
    // The deliveries' and the banquets' cards in list order, their buttons
    // acting on their own record; none while the list was never loaded.
    QList<BoardCard> deliveryCards() const;
    QList<BoardCard> banquetCards() const;
    int pendingCount() const;

    // Flush, the three refreshes together, then the unpaid checks; the
    // newest load's checks and flags stand. Never fails.
    QCoro::Task<> load();
    // Runs a board action and says how it went; reloads after a success.
    QCoro::Task<> run(std::function<QCoro::Task<>()> action, QString successText, bool money = false);
    // The refused entry goes back to the outbox, or away for good.
    void retry(const QString &clientUuid);
    void dismiss(const QString &clientUuid);

    // The page closed: no more repaints, and nothing still running lands.
    void close();
    bool isOpen() const { return !m_closed; }

Q_SIGNALS:
    void changed();

private:
    void repaint();

    OfflineStore &m_store;
    ServiceClient m_api;
    RosterUser m_user;
    BoardSeam m_seam;
    int m_tab = Orders;
    QList<Json> m_unpaid;
    bool m_offline = false;
    int m_running = 0;
    quint64 m_loadsStarted = 0;
    quint64 m_loadApplied = 0; // the newest load that set the checks and flags
    QSet<QString> m_completing;
    ClockTimer *m_timer;
    bool m_closed = false;
};

} // namespace velk::floor
