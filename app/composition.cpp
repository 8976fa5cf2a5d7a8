#include "app/composition.h"

#include "app/app_office_home_seams.h"

#include "core/roster_user.h"
#include "core/service_client.h"
#include "floor/ui/tables_screen.h"
#include "kit/navigator.h"
#include "office/ui/office_home_page.h"
#include "office/ui/office_home_seams.h"
#include "shell/ui/shell_screens.h"
#include "shell/ui/sign_in_hooks.h"
#include "shell/ui/support_modal.h"
#include "sync/ui/device_settings_sheet.h"
#include "kit/till/screen_settings.h"
#include "till/ui/till_screen_seams.h"

#include <qcoro/qcorotask.h>

namespace velk {

void installComposition()
{
    static AppOfficeHomeSeams officeHome;
    setOfficeHomeSeams(&officeHome);
    shellScreens().cabinet = [](QString locationId, RosterUser user) {
        return new OfficeHomePage(std::move(locationId), std::move(user));
    };
    // The kitchen display joins shellScreens().kds when it is built.
    signInHooks().showSupport = [](QWidget *context) { showSupportModal(context, false); };
    signInHooks().showDeviceSettings = [](QWidget *context, QString locationId) {
        showDeviceSettings(context, std::move(locationId));
    };
    tillScreenSeams().showScreenSettings = [](QWidget *context) { showScreenSettings(context); };
    // The till's tables are the whole location's, whoever holds the till.
    tillScreenSeams().openTables = [](QWidget *context, ServiceClient api, RosterUser user) -> QCoro::Task<> {
        if (Navigator *navigator = Navigator::of(context))
            co_await navigator->push(new TablesScreen(std::move(api), std::move(user), false));
    };
    // The customer display joins lockScreenShown and lockScreenHidden when it
    // is built.
}

} // namespace velk
