/*
 * Serves the sync pages from other areas: a login page returned to the caller, an awaited
 * registration dialog and a pushed printer page.
 */
#include "app/app_sync_screen_seams.h"

#include "i18n/l.h"
#include "kit/navigator.h"
#include "printing/ui/printer_settings_screen.h"
#include "shell/ui/auth_dialog.h"
#include "shell/ui/shell_screens.h"

using namespace velk::shell;
using namespace velk::printing;
using namespace velk::kit;

namespace velk {

QWidget *AppSyncScreenSeams::loginScreen(const QString &locationId)
{
    return makeLoginScreen(locationId);
}

QCoro::Task<> AppSyncScreenSeams::registerOrganisation(QWidget *context)
{
    const AuthDialog::Settings settings{.mode = AuthMode::Register};
    // settings is a local of the coroutine, so it stays alive until the dialog's task is done.
    co_await AuthDialog::open(context, settings, l().pairRegisterTitle);
}

void AppSyncScreenSeams::openPrinterSettings(QWidget *context)
{
    if (Navigator *navigator = Navigator::of(context))
        navigator->push(new PrinterSettingsScreen);
}

} // namespace velk
