// Gallery entries of the pickup board settings over the stand-in: loaded
// wide (link card over 420 px) and narrow (preview first, link card under
// 420 px), without the right, while it loads, the colour dialog, the sound
// library with two sounds and the preview's call.
#include "gallery.h"

#include "core/http/http.h"
#include "displays/pickup_board_settings_state.h"
#include "displays/ui/pickup_board_settings_form.h"
#include "displays/ui/pickup_board_settings_screen.h"
#include "displays/ui/pickup_board_view.h"
#include "kit/navigator.h"
#include "kit/new_sound_player.h"
#include "platform/clock.h"
#include "platform/sound_player.h"
#include "standin.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWidget>

using namespace velk;
using namespace velk::core;
using namespace velk::displays;

namespace {

// The token and the ServiceClient both take this id. The scripted path in the loading entry spells
// it out by hand, so the two have to change together.
const QString kPickupBoardLocation = QStringLiteral("loc-center");

RosterUser boardOwner(const QStringList &permissions)
{
    return {.id = QStringLiteral("u-owner"),
            .name = QStringLiteral("Азиза Каримова"),
            .role = QStringLiteral("owner"),
            .permissions = permissions,
            .accessTypes = {QStringLiteral("office")}};
}

const QStringList kBoardRights{QStringLiteral("settings.manage"), QStringLiteral("locations.manage")};

// Starts a service owned by the window and points the shared HTTP identity at it. Call it before
// openBoardSettings, whose screen sends its requests to whatever base and token are set by then.
// The returned pointer lets an entry script answers or change the stored state.
standin::StandIn *serveBoard(gallery::Stage &stage)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kPickupBoardLocation));
    return service;
}

PickupBoardSettingsScreen *openBoardSettings(gallery::Stage &stage,
                                             const QStringList &permissions = kBoardRights,
                                             bool waitLoaded = true)
{
    // Set before the screen is built, so that a player made during construction already comes from
    // this maker.
    setSoundPlayerMaker([] { return std::make_unique<RecordingSoundPlayer>(); });
    auto *screen =
        new PickupBoardSettingsScreen(ServiceClient(kPickupBoardLocation), boardOwner(permissions));
    stage.navigator->push(screen);
    // A loaded screen has left the spinner and has no request running. When the board request
    // hangs, that state never comes, so a caller passing false waits only until the layout has
    // given the screen a real width.
    if (waitLoaded)
        gallery::waitUntil([screen] { return screen->showing() != u"spinner" && !screen->state().busy(); });
    else
        gallery::waitUntil([screen] { return screen->width() > 100; });
    return screen;
}

} // namespace

VELK_GALLERY_ENTRY("pickup-board-settings", "wide", [](gallery::Stage &stage) {
    stage.window->resize(1280, 900);
    serveBoard(stage);
    openBoardSettings(stage);
});

VELK_GALLERY_ENTRY("pickup-board-settings", "narrow", [](gallery::Stage &stage) {
    stage.window->resize(400, 900);
    serveBoard(stage);
    openBoardSettings(stage);
});

// Between the two: stacked, with the link card wide enough for the QR code
// beside the link.
VELK_GALLERY_ENTRY("pickup-board-settings", "medium", [](gallery::Stage &stage) {
    stage.window->resize(800, 900);
    serveBoard(stage);
    openBoardSettings(stage);
});

// The list replaces kBoardRights as a whole, so the user keeps the owner role but holds neither of
// the two rights the other entries pass.
VELK_GALLERY_ENTRY("pickup-board-settings", "no-access", [](gallery::Stage &stage) {
    serveBoard(stage);
    openBoardSettings(stage, {QStringLiteral("reports.view")});
});

VELK_GALLERY_ENTRY("pickup-board-settings", "loading", [](gallery::Stage &stage) {
    standin::StandIn *service = serveBoard(stage);
    // Scripted before the screen opens, because the answer has to be in place when the screen asks
    // for the board.
    service->script("GET", QStringLiteral("/api/pos/loc-center/board"), {.hang = true});
    openBoardSettings(stage, kBoardRights, false);
});

VELK_GALLERY_ENTRY("pickup-board-settings", "colour", [](gallery::Stage &stage) {
    stage.window->resize(1280, 900);
    serveBoard(stage);
    PickupBoardSettingsScreen *screen = openBoardSettings(stage);
    // Read before the dialog is asked for. Read afterwards, it could already count the dialog, and
    // the wait for a greater depth would not end on it.
    const int depth = stage.navigator->depth();
    screen->form()->pickColour(QStringLiteral("readyColor"));
    gallery::waitUntil([&stage, depth] { return stage.navigator->depth() > depth; });
});

VELK_GALLERY_ENTRY("pickup-board-settings", "sounds", [](gallery::Stage &stage) {
    stage.window->resize(1280, 900);
    standin::StandIn *service = serveBoard(stage);
    // A reference into the service's own state, so the writes below are what the screen will load.
    // They have to be finished before openBoardSettings.
    Json &settings = service->state()["boards"][0]["settings"];
    const std::string base = service->baseUrl().toStdString();
    settings["soundLibrary"] =
        Json::array({{{"name", "Гонг на кухне.mp3"}, {"url", base + "/files/board/gong.mp3"}},
                     {{"name", "Колокол.wav"}, {"url", base + "/files/board/bell.wav"}}});
    settings["sound"] = "custom";
    // The same address as the first library row, so the chosen custom sound is one the library
    // lists. The addresses are built from the running service's base, which is why the service is
    // started first.
    settings["soundUrl"] = base + "/files/board/gong.mp3";
    PickupBoardSettingsScreen *screen = openBoardSettings(stage);
    // The ready card in view.
    screen->form()->readyCard()->setFocus();
    if (QWidget *scroll = screen->findChild<QWidget *>(QStringLiteral("boardFormScroll")))
        if (auto *area = qobject_cast<QAbstractScrollArea *>(scroll))
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    // The condition never holds, so this is a plain pause that ends at its limit of 200 and gives
    // the focus and the scroll position time to be painted.
    gallery::waitUntil([] { return false; }, 200);
});

VELK_GALLERY_ENTRY("pickup-board-settings", "call", [](gallery::Stage &stage) {
    stage.window->resize(1280, 900);
    serveBoard(stage);
    PickupBoardSettingsScreen *screen = openBoardSettings(stage);
    screen->state().showFlash();
    // The comparison is exact, so the wait ends only if the progress is set to 1.0 itself at the
    // end and not to a value just short of it.
    gallery::waitUntil([screen] { return screen->preview()->callProgress() == 1.0; });
});
