/*
 * Passes the sign-in's events on to the run's services, giving the settings sheet the shared LAN
 * hub and offline store.
 */
#include "app/app_sign_in_hooks.h"

#include "app/composition.h"
#include "displays/customer_display.h"
#include "sync/offline_store.h"
#include "sync/ui/device_settings_sheet.h"

namespace velk {

void AppSignInHooks::showDeviceSettings(QWidget *context, const QString &locationId)
{
    sync::showDeviceSettings(context, locationId, deviceLanHub(), sync::OfflineStore::instance());
}

void AppSignInHooks::lockScreenShown()
{
    // Looked up on each call and not kept: main sets the pointer back to null before it destroys
    // the display.
    if (displays::CustomerDisplay *display = customerDisplayService())
        display->lockScreenShown();
}

void AppSignInHooks::lockScreenHidden()
{
    if (displays::CustomerDisplay *display = customerDisplayService())
        display->lockScreenHidden();
}

} // namespace velk
