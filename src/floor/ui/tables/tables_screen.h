#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "floor/table_flows.h"
#include "kit/screen_namespaces.h"

#include <QWidget>

#include <memory>

#include <qcoro/qcorotask.h>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace velk::kit {
class BarButton;
class BusyScope;
class FloorOfflineMark;
class OfficeAppBar;
class OfficeFooterBar;
} // namespace velk::kit

namespace velk::floor {

class AllTablesView;
class FloorScreenSeams;
class ByWaiterView;
class HallBody;
class HallButton;

// Where waiters and cashiers serve tables: each hall on its plan (or as
// tiles), every waiter's tables in rows of cells, or one waiter's tables as
// cards. A tap on a table runs the table flows; the screen follows the
// offline store and updates its widgets where they stand. `personal`: opened
// by the office home for a waiter (the title names them, other waiters'
// tables fade on the plan); the till opens it without.
class TablesScreen : public QWidget
{
    Q_OBJECT
public:
    enum class Mode { plan, all, byWaiter };

    TablesScreen(ServiceClient api, RosterUser user, bool personal, QWidget *parent = nullptr);
    ~TablesScreen() override;

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    // By waiter, on that waiter, in one change.
    void showWaiter(const QString &waiterId);
    void selectHall(const QString &hall);
    QString currentHall() const { return m_currentHall; }

    TableFlows &flows() const { return *m_flows; }
    kit::OfficeAppBar *appBar() const { return m_appBar; }
    kit::FloorOfflineMark *offlineMark() const { return m_offlineMark; }
    QList<HallButton *> hallButtons() const;
    QScrollArea *hallRail() const { return m_rail; }
    HallBody *hallBody() const { return m_hallBody; }
    AllTablesView *allTables() const { return m_all; }
    ByWaiterView *byWaiter() const { return m_byWaiter; }
    QLabel *noTablesText() const { return m_noTables; }
    kit::OfficeFooterBar *footer() const { return m_footer; }
    QList<kit::BarButton *> modeButtons() const { return m_modeButtons; }
    kit::BarButton *quickCheckButton() const { return m_quickCheck; }

    // The store's readings of the table summary.
    static bool loaded();
    static bool live();

    // Back: one screen back when there is one, else the PIN screen.
    void back();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void readFloor();
    void showState();
    void showFooter(bool hasTables);
    void logBusy(const QList<MenuTable> &tables, const TablesFloor &floor);
    TableSeam seam();

    ServiceClient m_api;
    RosterUser m_user;
    bool m_personal;
    FloorScreenSeams *m_seams; // the till and the sign-in, or none
    TableFlows *m_flows = nullptr;
    Mode m_mode = Mode::plan;
    std::optional<QString> m_selectedHall;
    QString m_currentHall;
    QString m_selectedWaiter;
    QString m_loggedBusy;

    kit::OfficeAppBar *m_appBar = nullptr;
    kit::FloorOfflineMark *m_offlineMark = nullptr;
    QStackedWidget *m_body = nullptr;
    QLabel *m_noTables = nullptr;
    QWidget *m_planPage = nullptr;
    QScrollArea *m_rail = nullptr;
    QVBoxLayout *m_railColumn = nullptr;
    QList<HallButton *> m_halls;
    QStringList m_hallNames;
    HallBody *m_hallBody = nullptr;
    AllTablesView *m_all = nullptr;
    ByWaiterView *m_byWaiter = nullptr;
    kit::OfficeFooterBar *m_footer = nullptr;
    QList<kit::BarButton *> m_modeButtons;
    kit::BarButton *m_quickCheck = nullptr;
    std::unique_ptr<kit::BusyScope> m_busy; // while a payment is sent
};

} // namespace velk::floor
