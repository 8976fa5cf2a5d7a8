#pragma once

#include "core/menu/kitchen_station_config.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_page.h"
#include "kit/screen_namespaces.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QStackedWidget;

namespace velk::kit {
class BarButton;
class OfficeDividedPanel;
} // namespace velk::kit

namespace velk::kitchen {

class StationListRow;

// The location's kitchen stations: each with its printers, opened in the
// station form, moved up and down, added. The list is always the stations
// of the store's current snapshot: a change is one request to the service,
// then a sync awaited, and shows when the new snapshot arrives.
class KitchenStationsScreen : public OfficePage
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "settings.manage";

    KitchenStationsScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);

    // The stations shown: the snapshot's, none without a menu.
    QList<core::KitchenStationConfig> stations() const;
    bool isBusy() const { return m_busy; }
    // "noAccess", "empty" or "list".
    QString showing() const;
    QList<StationListRow *> rows() const { return m_rows; }
    QLabel *noAccessLabel() const { return m_noAccess; }
    QLabel *emptyLabel() const { return m_empty; }
    BarButton *addButton() const { return m_add; }

    // The form for the station at `index`, or for a new one; then the one
    // request its result asks for.
    QCoro::Task<> open(std::optional<qsizetype> index);
    // The station at `index` one place up (-1) or down (+1).
    QCoro::Task<> move(qsizetype index, int delta);

private:
    using Request = std::function<QCoro::Task<>()>;
    QCoro::Task<> send(Request request);
    void setBusy(bool busy);
    void refresh();

    ServiceClient m_api;
    RosterUser m_user;
    bool m_allowed = false;
    bool m_busy = false;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_noAccess = nullptr;
    QLabel *m_empty = nullptr;
    OfficeDividedPanel *m_panel = nullptr;
    QList<StationListRow *> m_rows;
    BarButton *m_add = nullptr;
};

} // namespace velk::kitchen
