#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_page.h"
#include "kit/screen_namespaces.h"
#include "office/tile_group.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::office {

class TileColumnGrid;

// The till's tools: the user's personal shift, the cash shift's actions and
// the service screens as tile groups, read afresh from the offline store at
// every repaint. Pushed by the till, which awaits its result: kSwitchCashier
// from "switch user", nothing from any other way out.
class HubScreen : public OfficePage
{
    Q_OBJECT
public:
    HubScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);

    static inline const QString kSwitchCashier = QStringLiteral("switch-cashier");

    TileColumnGrid *grid() const { return m_grid; }
    // The groups as the page last drew them.
    QList<TileGroup> groups() const;

private:
    void repaint();
    QList<TileGroup> buildGroups() const;
    QString tillStatus() const;
    // Since when the user's personal shift is open, as the service says; a
    // failure leaves what was shown. On opening and after each clock-in or
    // clock-out.
    QCoro::Task<> loadPersonalStatus();

    ServiceClient m_api;
    RosterUser m_user;
    std::optional<QDateTime> m_personalSince;
    int m_personalRequests = 0;
    TileColumnGrid *m_grid = nullptr;
};

} // namespace velk::office
