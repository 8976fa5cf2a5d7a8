/*
 * Joins the areas at run time: each has a setter for an interface, and this code fills it with an
 * object that builds the real screens. main calls installComposition before startup::run, so the
 * first screen already finds its seams filled. The guests' display is set separately and may stay
 * null.
 */
#include "app/composition.h"

#include "app/app_floor_screen_seams.h"
#include "app/app_office_home_seams.h"
#include "app/app_shell_screens.h"
#include "app/app_sign_in_hooks.h"
#include "app/app_sync_screen_seams.h"
#include "app/app_till_screen_seams.h"
#include "app/app_till_tool_seams.h"

#include "floor/ui/tables/floor_screen_seams.h"
#include "office/ui/office_home_seams.h"
#include "office/ui/till_tool_seams.h"
#include "shell/ui/shell_screens.h"
#include "shell/ui/sign_in_hooks.h"
#include "sync/lan_hub.h"
#include "sync/offline_store.h"
#include "sync/ui/sync_screen_seams.h"
#include "till/ui/screen/till_screen_seams.h"

using namespace velk::shell;
using namespace velk::sync;
using namespace velk::till;
using namespace velk::floor;
using namespace velk::office;

namespace velk {

void installComposition()
{
    // Function statics are built on the first call only, so a repeated call registers the same
    // objects again, and the raw pointers stay valid after this function returns.
    static AppOfficeHomeSeams officeHome;
    setOfficeHomeSeams(&officeHome);
    static AppShellScreens shell;
    setShellScreens(&shell);
    static AppSignInHooks signIn;
    setSignInHooks(&signIn);
    static AppSyncScreenSeams sync;
    setSyncScreenSeams(&sync);
    static AppTillScreenSeams till;
    setTillScreenSeams(&till);
    static AppTillToolSeams tillTools;
    setTillToolSeams(&tillTools);
    static AppFloorScreenSeams floor;
    setFloorScreenSeams(&floor);
}

void removeComposition()
{
    // Clears the pointers only; the static objects remain, and a later installComposition puts the
    // same ones back.
    setOfficeHomeSeams(nullptr);
    setShellScreens(nullptr);
    setSignInHooks(nullptr);
    setSyncScreenSeams(nullptr);
    setTillScreenSeams(nullptr);
    setTillToolSeams(nullptr);
    setFloorScreenSeams(nullptr);
}

namespace {

// Not owned here: main keeps the display in a unique_ptr.
displays::CustomerDisplay *g_customerDisplay = nullptr;

} // namespace

displays::CustomerDisplay *customerDisplayService()
{
    return g_customerDisplay;
}

void setCustomerDisplayService(displays::CustomerDisplay *display)
{
    g_customerDisplay = display;
}

sync::LanHub &deviceLanHub()
{
    static auto *hub = new sync::LanHub(sync::OfflineStore::instance());
    return *hub;
}

} // namespace velk
