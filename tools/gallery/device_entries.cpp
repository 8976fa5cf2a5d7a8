// Gallery entries of the device link: the device settings sheet as the main
// till (serving; its port taken) and as another till (a fixed address; none
// found; a search running), and the device links card narrow and wide. The
// hub and store are the entry's own, over the stand-in's demo location.
#include "gallery.h"

#include "core/http/http.h"
#include "kit/links/device_links_card.h"
#include "kit/navigator.h"
#include "kit/theme.h"
#include "platform/prefs.h"
#include "platform/secret_store.h"
#include "standin.h"
#include "sync/lan_hub.h"
#include "sync/offline_store.h"
#include "sync/outbox_journal.h"
#include "sync/ui/device_settings_sheet.h"

#include <QHBoxLayout>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::kit;

namespace {

const QString kDeviceLocation = QStringLiteral("loc-center");

// A paired device of the demo location with its menu, and a hub on free
// loopback ports.
LanHub &pairedHub(gallery::Stage &stage)
{
    // Left to the end of the run: their files go with the folder.
    auto *dir = new QTemporaryDir;
    auto *prefs = new Prefs(dir->filePath(QStringLiteral("device.sqlite")));
    auto *secrets = new SecretStore(
        {.fallbackFile = dir->filePath(QStringLiteral("secrets.json")), .useKeychain = false});
    Prefs::setInstance(prefs);
    SecretStore::setInstance(secrets);
    OutboxJournal::setFolder(dir->filePath(QStringLiteral("journal")));
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kDeviceLocation));
    setAppVersion(QStringLiteral("1.8.0+412"));

    auto *store = new OfflineStore;
    QCoro::waitFor(store->start(kDeviceLocation));
    QCoro::waitFor(store->syncNow());
    auto *hub = new LanHub(*store, stage.window);
    // The hub lets go of its store when it goes: the store goes after it.
    store->setParent(hub);
    hub->setPorts({.http = 0,
                   .discovery = 0,
                   .listen = QHostAddress(QHostAddress::LocalHost),
                   .broadcast = QHostAddress(QHostAddress::LocalHost)});
    QCoro::waitFor(hub->start(kDeviceLocation));
    return *hub;
}

void openSheet(gallery::Stage &stage, LanHub &hub)
{
    auto *store = hub.findChild<OfflineStore *>();
    showDeviceSettings(stage.navigator, kDeviceLocation, hub, *store);
    gallery::waitUntil([&stage] { return stage.navigator->findChild<DeviceSettingsSheet *>() != nullptr; });
}

VELK_GALLERY_ENTRY("device-settings", "main-till", [](gallery::Stage &stage) {
    LanHub &hub = pairedHub(stage);
    hub.setMainTill(true);
    openSheet(stage, hub);
});

VELK_GALLERY_ENTRY("device-settings", "port-error", [](gallery::Stage &stage) {
    LanHub &hub = pairedHub(stage);
    auto *blocker = new QTcpServer(stage.window);
    blocker->listen(QHostAddress::LocalHost, 0);
    hub.setPorts(
        {.http = blocker->serverPort(), .discovery = 0, .listen = QHostAddress(QHostAddress::LocalHost)});
    hub.setMainTill(true);
    openSheet(stage, hub);
});

VELK_GALLERY_ENTRY("device-settings", "fixed-address", [](gallery::Stage &stage) {
    LanHub &hub = pairedHub(stage);
    hub.setMainTill(false);
    hub.setFixedAddress(QStringLiteral("192.168.1.10"));
    openSheet(stage, hub);
});

VELK_GALLERY_ENTRY("device-settings", "not-found", [](gallery::Stage &stage) {
    LanHub &hub = pairedHub(stage);
    hub.setMainTill(false);
    hub.setFixedAddress(QString());
    openSheet(stage, hub);
});

VELK_GALLERY_ENTRY("device-settings", "searching", [](gallery::Stage &stage) {
    LanHub &hub = pairedHub(stage);
    hub.setMainTill(false);
    hub.setFixedAddress(QString());
    openSheet(stage, hub);
    // The broadcast waits for answers on the gallery's clock, which stands.
    stage.navigator->findChild<DeviceSettingsSheet *>()->findHub();
});

// The links card on a page, in a column of the given width.
void showLinks(gallery::Stage &stage, int width)
{
    velkHttp().identity().setBase(QStringLiteral("https://pos.velk.example"));
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    page->setPalette(QPalette(QColor::fromRgba(palette::officePage)));
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(24, 24, 24, 24);
    auto *card = new DeviceLinksCard(kDeviceLocation, QStringLiteral("Велк Центр"));
    card->setFixedWidth(width);
    row->addStretch(1);
    row->addWidget(card);
    row->addStretch(1);
    stage.navigator->replaceAll(page);
}

VELK_GALLERY_ENTRY("device-links", "narrow", [](gallery::Stage &stage) { showLinks(stage, 380); });
VELK_GALLERY_ENTRY("device-links", "wide", [](gallery::Stage &stage) { showLinks(stage, 640); });

} // namespace
