#include "app/app_office_home_seams.h"

#include "core/service/service_client.h"
#include "floor/ui/editor/floor_editor_screen.h"
#include "floor/ui/tables/tables_screen.h"
#include "i18n/locations_l.h"
#include "i18n/settings_l.h"
#include "kit/navigator.h"
#include "office/ui/locations_screen.h"
#include "office/ui/settings_screen.h"
#include "printing/ui/labels_screen.h"
#include "printing/ui/printer_settings_screen.h"
#include "printing/ui/receipt_settings_screen.h"
#include "shell/ui/app_update_screen.h"
#include "shell/ui/support_modal.h"
#include "sync/offline_store.h"
#include "till/session/till_context.h"
#include "till/ui/returns/return_tool_entries.h"
#include "till/ui/screen/till_screen.h"
#include "till/ui/shift/interim_tools_page.h"

using namespace velk::i18n;
using namespace velk::core;
using namespace velk::shell;
using namespace velk::sync;
using namespace velk::printing;
using namespace velk::till;
using namespace velk::floor;
using namespace velk::kit;

namespace velk {

namespace {

// The page is made only once there is a navigator to push it on.
template <typename Make> void push(QWidget *context, Make make)
{
    if (Navigator *navigator = Navigator::of(context))
        navigator->push(make());
}

} // namespace

void AppOfficeHomeSeams::openTill(QWidget *context, const QString &locationId, const RosterUser &user)
{
    push(context, [&] {
        return new TillScreen(TillContext::of(OfflineStore::instance()), ServiceClient(locationId), user);
    });
}

void AppOfficeHomeSeams::openFloorEditor(QWidget *context, const QString &locationId, const RosterUser &user)
{
    push(context, [&] { return new FloorEditorScreen(ServiceClient(locationId), user); });
}

void AppOfficeHomeSeams::openTables(QWidget *context, const QString &locationId, const RosterUser &user)
{
    push(context, [&] { return new TablesScreen(ServiceClient(locationId), user, true); });
}

void AppOfficeHomeSeams::openTools(QWidget *context, const QString &locationId, const RosterUser &user)
{
    push(context, [&] { return makeToolsPage(ServiceClient(locationId), user); });
}

void AppOfficeHomeSeams::openLabels(QWidget *context, const QString &locationId, const RosterUser &user)
{
    push(context, [&] { return new LabelsScreen(ServiceClient(locationId), user); });
}

void AppOfficeHomeSeams::openReceiptSettings(QWidget *context, const QString &locationId,
                                             const RosterUser &user)
{
    push(context, [&] { return new ReceiptSettingsScreen(ServiceClient(locationId), user); });
}

void AppOfficeHomeSeams::openSettings(QWidget *context, const QString &locationId, const RosterUser &user)
{
    push(context, [&] { return new SettingsScreen(ServiceClient(locationId), user, settingsL().title); });
}

void AppOfficeHomeSeams::openLocations(QWidget *context, const QString &locationId, const RosterUser &user)
{
    push(context, [&] { return new LocationsScreen(ServiceClient(locationId), user, locationsL().title); });
}

void AppOfficeHomeSeams::openPrinterSettings(QWidget *context)
{
    push(context, [&] { return new PrinterSettingsScreen; });
}

void AppOfficeHomeSeams::openAppUpdate(QWidget *context)
{
    push(context, [&] { return new AppUpdateScreen; });
}

void AppOfficeHomeSeams::showSupport(QWidget *context)
{
    showSupportModal(context, true);
}

} // namespace velk
