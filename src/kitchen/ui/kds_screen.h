#pragma once

#include "core/service/service_client.h"
#include "kit/screen_namespaces.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;
class QScrollArea;
class QStackedWidget;

namespace velk::kit {
class FloorOfflineMark;
class OfficeChip;
} // namespace velk::kit

namespace velk::kitchen {

class KdsBarTab;
class KdsBoardView;
class KdsDesk;
class KdsDishesView;
class KdsEmptyView;

// The kitchen display: the location's orders still to cook as cards on a
// board (or summed up by dish), read from the offline store, so it goes on
// working without the service. Dish states go back through the outbox. It
// acts for no person: the cook lands here after the PIN sign-in, and the
// office home opens it from its tile.
class KdsScreen : public QWidget
{
    Q_OBJECT
public:
    // Below this window width the bar leaves out the clock and the count.
    static constexpr int kWideBar = 480;

    explicit KdsScreen(ServiceClient api, QWidget *parent = nullptr);
    ~KdsScreen() override;

    KdsDesk &desk() const { return *m_desk; }
    KdsBoardView *board() const { return m_board; }
    KdsDishesView *dishes() const { return m_dishes; }
    KdsEmptyView *emptyView() const { return m_empty; }
    QLabel *title() const { return m_title; }
    kit::FloorOfflineMark *offlineMark() const { return m_offline; }
    QLabel *clock() const { return m_clock; }
    QLabel *count() const { return m_count; }
    KdsBarTab *backTab() const { return m_back; }
    KdsBarTab *ordersTab() const { return m_ordersTab; }
    KdsBarTab *dishesTab() const { return m_dishesTab; }
    KdsBarTab *undoTab() const { return m_undo; }
    const QList<kit::OfficeChip *> &chips() const { return m_chipList; }
    QWidget *chipRow() const { return m_chips; }
    // Which page of the main area shows: "spinner", "board", "dishes", "empty".
    QString mainPage() const;

    // Repaints from the desk: the strip, the chips, the main area, the bar.
    void paint();
    void tick();
    void showTime();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setChips(const QStringList &stations);
    void back();
    void log();

    KdsDesk *m_desk;
    QLabel *m_title;
    kit::FloorOfflineMark *m_offline;
    QWidget *m_chips;
    QList<kit::OfficeChip *> m_chipList;
    QStringList m_stationsShown;
    QStackedWidget *m_main;
    QWidget *m_spinner;
    QScrollArea *m_boardScroll;
    KdsBoardView *m_board;
    QScrollArea *m_dishesScroll;
    KdsDishesView *m_dishes;
    KdsEmptyView *m_empty;
    KdsBarTab *m_back;
    QLabel *m_clock;
    KdsBarTab *m_ordersTab;
    KdsBarTab *m_dishesTab;
    KdsBarTab *m_undo;
    QLabel *m_count;
    bool m_started = false;
    QString m_logged;
};

} // namespace velk::kitchen
