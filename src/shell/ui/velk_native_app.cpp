/*
 * Assembles the root window and starts the run's services. The constructor fills in missing
 * services, nests the navigator inside its hosts, ties the text scale to the workplace preferences
 * and pushes the first screen. Loading of the language, preferences, tap sound and keyboard waits
 * for the first show event, so the widgets already exist when it begins.
 */
#include "shell/ui/velk_native_app.h"

#include "core/http/http.h"
#include "core/locale_controller.h"
#include "core/tap_sound.h"
#include "core/workplace_prefs.h"
#include "kit/fonts.h"
#include "kit/keyboard/keyboard_seam.h"
#include "kit/navigator.h"
#include "kit/unsaved_guard.h"
#include "shell/app_update_checker.h"
#include "shell/device_services.h"
#include "shell/ui/app_update_host.h"
#include "shell/ui/device_unlink_host.h"
#include "shell/ui/shell_screens.h"
#include "sync/offline_store.h"

#include <QVBoxLayout>

namespace velk::shell {

namespace {

// Replaces each null pointer with the process's instance, so later code uses all seven without a
// null check. A service passed in is kept, and its global instance is not asked for here.
RootServices withInstances(RootServices services)
{
    if (!services.locale)
        services.locale = &LocaleController::instance();
    if (!services.workplace)
        services.workplace = &WorkplacePrefs::instance();
    if (!services.tapSound)
        services.tapSound = &TapSound::instance();
    if (!services.updates)
        services.updates = &AppUpdateChecker::instance();
    if (!services.updateRequired)
        services.updateRequired = &updateRequired();
    if (!services.store)
        services.store = &sync::OfflineStore::instance();
    if (!services.devices)
        services.devices = &DeviceServices::instance();
    return services;
}

} // namespace

VelkNativeApp::VelkNativeApp(std::optional<QString> locationId, RootServices services, QWidget *parent)
    : QWidget(parent)
    , m_locationId(std::move(locationId))
    , m_services(withInstances(services))
{
    setWindowTitle(QStringLiteral("Velk POS"));

    // Built from the inside out, because each host takes the widget it wraps as a constructor
    // argument.
    m_navigator = new Navigator;
    m_navigator->makeRoot();
    m_unlink = new DeviceUnlinkHost(m_navigator, *m_services.store, *m_services.devices);
    m_updates = new AppUpdateHost(m_unlink, *m_services.updates, *m_services.updateRequired);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(wrapWithKeyboardHost(m_updates));

    // The text scale of the user the till last opened for, applied to every
    // text in place.
    WorkplacePrefs *workplace = m_services.workplace;
    connect(workplace, &WorkplacePrefs::changed, this,
            [workplace] { kit::TextScale::instance().setValue(workplace->textScale()); });
    // The signal reports later changes only, so the value already held is applied once here.
    kit::TextScale::instance().setValue(workplace->textScale());

    // Closing the window asks a page with unsaved changes first.
    guardWindowClose(this, m_navigator);

    // Only a missing id means pairing; an empty string still opens the sign-in. Set the
    // ShellScreens before building this window, or an unpaired device gets the placeholder page.
    m_navigator->push(m_locationId ? makeLoginScreen(*m_locationId) : makePairingScreen());
}

VelkNativeApp::~VelkNativeApp() = default;

void VelkNativeApp::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window gets a show event each time it is shown again, but the loads must start once.
    if (m_loaded)
        return;
    m_loaded = true;
    // Until these have loaded the first frames speak Russian at scale 1.
    m_services.locale->load();
    m_services.workplace->load();
    m_services.tapSound->load();
    loadKeyboard();
}

} // namespace velk::shell
