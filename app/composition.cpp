#include "app/composition.h"

#include "app/app_office_home_seams.h"
#include "app/app_shell_screens.h"
#include "app/app_sign_in_hooks.h"
#include "app/app_sync_screen_seams.h"

#include "core/roster_user.h"
#include "core/service_client.h"
#include "floor/ui/tables_screen.h"
#include "kit/navigator.h"
#include "kit/till/screen_settings.h"
#include "office/ui/office_home_seams.h"
#include "shell/ui/shell_screens.h"
#include "shell/ui/sign_in_hooks.h"
#include "sync/ui/sync_screen_seams.h"
#include "till/ui/till_screen_seams.h"

#include <qcoro/qcorotask.h>

namespace velk {

void installComposition()
{
    static AppOfficeHomeSeams officeHome;
    setOfficeHomeSeams(&officeHome);
    static AppShellScreens shell;
    setShellScreens(&shell);
    static AppSignInHooks signIn;
    setSignInHooks(&signIn);
    static AppSyncScreenSeams sync;
    setSyncScreenSeams(&sync);
    tillScreenSeams().showScreenSettings = [](QWidget *context) { showScreenSettings(context); };
    // The till's tables are the whole location's, whoever holds the till.
    tillScreenSeams().openTables = [](QWidget *context, ServiceClient api, RosterUser user) -> QCoro::Task<> {
        if (Navigator *navigator = Navigator::of(context))
            co_await navigator->push(new TablesScreen(std::move(api), std::move(user), false));
    };
}

void removeComposition()
{
    setOfficeHomeSeams(nullptr);
    setShellScreens(nullptr);
    setSignInHooks(nullptr);
    setSyncScreenSeams(nullptr);
    tillScreenSeams() = {};
}

} // namespace velk
