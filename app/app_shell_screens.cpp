/*
 * Builds three pages for the shell and returns each as a plain QWidget, pushed nowhere yet, so
 * showing and owning it fall to the caller. The two that need the service get a new client per
 * call.
 */
#include "app/app_shell_screens.h"

#include "core/service/service_client.h"
#include "kitchen/ui/kds_screen.h"
#include "office/ui/cabinet_screen.h"
#include "sync/ui/pairing_screen.h"

using namespace velk::core;
using namespace velk::sync;
using namespace velk::office;
using namespace velk::kitchen;

namespace velk {

QWidget *AppShellScreens::pairing()
{
    return new PairingScreen;
}

QWidget *AppShellScreens::officeHome(const QString &locationId, const RosterUser &user)
{
    return new CabinetScreen(ServiceClient(locationId), user);
}

QWidget *AppShellScreens::kitchenDisplay(const QString &locationId)
{
    return new KdsScreen(ServiceClient(locationId));
}

} // namespace velk
