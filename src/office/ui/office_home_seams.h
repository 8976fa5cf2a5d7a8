#pragma once

#include "core/roster_user.h"
#include "kit/screen_namespaces.h"

#include <QString>

class QWidget;

namespace velk::office {

// What the office home opens in the areas whose screens it offers, each over
// the home (`context`) for its location and signed-in user. The composition
// root implements it once; while none is set, the home draws those buttons
// disabled.
class OfficeHomeSeams
{
public:
    virtual ~OfficeHomeSeams() = default;

    // Pages pushed over the home.
    virtual void openTill(QWidget *context, const QString &locationId, const RosterUser &user) = 0;
    virtual void openFloorEditor(QWidget *context, const QString &locationId, const RosterUser &user) = 0;
    // The location's tables, opened for the user as its waiter.
    virtual void openTables(QWidget *context, const QString &locationId, const RosterUser &user) = 0;
    // The till's tools, until the tools hub exists.
    virtual void openTools(QWidget *context, const QString &locationId, const RosterUser &user) = 0;
    virtual void openLabels(QWidget *context, const QString &locationId, const RosterUser &user) = 0;
    virtual void openReceiptSettings(QWidget *context, const QString &locationId, const RosterUser &user) = 0;
    virtual void openSettings(QWidget *context, const QString &locationId, const RosterUser &user) = 0;
    virtual void openLocations(QWidget *context, const QString &locationId, const RosterUser &user) = 0;
    virtual void openPrinterSettings(QWidget *context) = 0;
    virtual void openAppUpdate(QWidget *context) = 0;
    // Modals over the home.
    virtual void showSupport(QWidget *context) = 0;
};

// The run's seams, or none before the composition root sets them.
OfficeHomeSeams *officeHomeSeams();
void setOfficeHomeSeams(OfficeHomeSeams *seams);

} // namespace velk::office
