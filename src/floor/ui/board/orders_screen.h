#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/screen_namespaces.h"

#include <QWidget>

#include <array>

class QStackedWidget;

namespace velk::kit {
class KitButton;
class OfficeAppBar;
class OfficeFooterBar;
class OfficeIconButton;
} // namespace velk::kit

namespace velk::floor {

class BoardCardList;
class BoardTabBody;
class BoardTabStrip;
class OrdersBoard;
class OrdersTabView;

// The orders board: one page with the orders, deliveries and banquets tabs
// of the location, read from the offline store, so it still shows the last
// known state without the service. Pushed by the till (on the orders tab,
// awaiting a banquet to open) and by the office home (on the deliveries
// tab); closes with nothing by "Назад", or with a banquet's reservation.
class OrdersScreen : public QWidget
{
    Q_OBJECT
public:
    OrdersScreen(ServiceClient api, RosterUser user, int initialTab, QWidget *parent = nullptr);
    ~OrdersScreen() override;

    OrdersBoard &board() const { return *m_board; }
    BoardTabStrip *tabStrip() const { return m_strip; }
    BoardTabBody *tabBody(int index) const { return m_bodies[index]; }
    OrdersTabView *ordersTab() const { return m_ordersTab; }
    BoardCardList *deliveryCards() const { return m_deliveryCards; }
    BoardCardList *banquetCards() const { return m_banquetCards; }
    int currentTab() const;
    void setTab(int index);
    kit::KitButton *refreshButton() const { return m_refreshText; }
    kit::OfficeIconButton *refreshIcon() const { return m_refreshIcon; }
    kit::OfficeAppBar *appBar() const { return m_appBar; }
    kit::OfficeFooterBar *footer() const { return m_footer; }

    // Repaints every tab from the board and the store.
    void paintBoard();
    // The dialog of a tapped order or unpaid check, then the move chosen.
    void openOrder(const Json &order);
    void openCheck(const Json &check);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeRefresh();
    void logShown();
    void logRows();
    void back();

    OrdersBoard *m_board;
    kit::OfficeAppBar *m_appBar;
    kit::KitButton *m_refreshText;
    kit::OfficeIconButton *m_refreshIcon;
    BoardTabStrip *m_strip;
    QStackedWidget *m_pages;
    std::array<BoardTabBody *, 3> m_bodies{};
    OrdersTabView *m_ordersTab;
    BoardCardList *m_deliveryCards;
    BoardCardList *m_banquetCards;
    kit::OfficeFooterBar *m_footer;
    bool m_loadStarted = false;
    QString m_logged; // the screen log's last line of the board
    QString m_loggedRows;
    bool m_rowsPending = false;
    QPoint m_swipeFrom;
};

} // namespace velk::floor
