// Gallery entries of the pickup board and the pickup screen: the board on
// its own (16:9 and 4:3 with bands, without the cooking column, with a logo,
// columns too full, during a call) and the screen over the stand-in's demo
// orders (wide and narrow, empty, without the service).
#include "gallery.h"

#include "core/http/http.h"
#include "displays/board_number.h"
#include "displays/pickup_desk.h"
#include "displays/ui/pickup_board_view.h"
#include "displays/ui/pickup_screen.h"
#include "kit/board_pictures.h"
#include "kit/navigator.h"
#include "kit/new_sound_player.h"
#include "platform/clock.h"
#include "platform/sound_player.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "sync/outbox_journal.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

using namespace velk;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::displays;

namespace {

const QString kPickupLocation = QStringLiteral("loc-center");

// Builds one list with the cooking orders first and the ready ones after them, while the numbers
// run the other way: ready orders take the lowest, as the older ones would. sampleNumbers(4, 5)
// gives ready 31 to 35 and cooking 36 to 39. The c and r prefixes keep the ids apart although both
// loops count from zero.
QList<BoardNumber> sampleNumbers(int cooking, int ready, int first = 31)
{
    QList<BoardNumber> out;
    for (int i = 0; i < cooking; ++i)
        out.append({QStringLiteral("c%1").arg(i), Json(first + ready + i), false});
    for (int i = 0; i < ready; ++i)
        out.append({QStringLiteral("r%1").arg(i), Json(first + i), true});
    return out;
}

// Only the brand text is set and the rest keeps the defaults of BoardSettings. Each call returns a
// fresh value, so an entry can change its copy without touching the others.
BoardSettings sampleSettings()
{
    BoardSettings settings;
    settings.brandText = QStringLiteral("Велк Центр · Спасибо, что вы с нами!");
    return settings;
}

// A logo the stand-in serves, drawn here: a round mark and a word.
QString serveLogo(gallery::Stage &stage)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    velkHttp().identity().setBase(service->baseUrl());
    QImage logo(480, 120, QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory, so it is cleared before anything is drawn. The
    // transparent fill also lets the board's background show around the mark.
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xF5, 0x9E, 0x0B));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(4, 4, 112, 112));
    painter.setPen(Qt::white);
    QFont font;
    font.setPixelSize(72);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(140, 0, 340, 120), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("VELK"));
    // The painter has to let go of the image before the image is saved.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    // The answer has to be in place before the picture is first asked for below, or the request
    // would go out with nothing to serve.
    service->script("GET", QStringLiteral("/files/board-logo.png"),
                    {.status = 200, .body = png, .headers = {{"Content-Type", "image/png"}}});
    const QString url = service->baseUrl() + QStringLiteral("/files/board-logo.png");
    // Asked once with the result dropped, then polled until it is anything but Loading. A picture
    // that failed ends the wait too, so the address is returned in either case.
    BoardPictures::instance().state(url);
    gallery::waitUntil(
        [url] { return BoardPictures::instance().state(url) != BoardPictures::State::Loading; });
    return url;
}

// Puts a bare board on a page without margins, so the board gets the whole window and its
// proportions are those of the given size. It returns once the view has been laid out, so callers
// can set the content on the result directly.
PickupBoardView *showBoard(gallery::Stage &stage, QSize window)
{
    stage.window->resize(window);
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto *view = new PickupBoardView(page);
    column->addWidget(view);
    stage.navigator->push(page);
    gallery::waitUntil([view] { return view->width() > 100; });
    return view;
}

standin::StandIn *servePickup(gallery::Stage &stage, bool demo)
{
    stage.clock->setNow(QDateTime::currentDateTimeUtc());
    // On the heap because a QTemporaryDir removes its directory when destroyed, and the journal
    // path set from it is still in use after this function returns.
    auto *outboxFolder = new QTemporaryDir;
    // Set before the store starts, so the journal begins in an empty folder and carries nothing
    // over from an entry opened earlier.
    OutboxJournal::setFolder(outboxFolder->filePath(QStringLiteral("journal")));
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    // The orders are added before the store reads, so that the refresh below finds them. Without
    // them the same steps run and give the empty screen.
    if (demo)
        service->addDemoOrders();
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kPickupLocation));
    // The order matters: the store is started for the location, then synced, and only then are the
    // orders read. Each step is waited for, so the screen opens over a filled store. All three
    // need the base and token set above.
    QCoro::waitFor(OfflineStore::instance().start(kPickupLocation));
    QCoro::waitFor(OfflineStore::instance().sync());
    QCoro::waitFor(OfflineStore::instance().feed().refreshOrders());
    return service;
}

PickupScreen *openPickup(gallery::Stage &stage)
{
    setSoundPlayerMaker([] { return std::make_unique<RecordingSoundPlayer>(); });
    const RosterUser cashier{.id = QStringLiteral("u-cashier"),
                             .name = QStringLiteral("Тимур Юсупов"),
                             .role = QStringLiteral("cashier"),
                             .accessTypes = {QStringLiteral("till")}};
    auto *screen = new PickupScreen(ServiceClient(kPickupLocation), cashier);
    stage.navigator->push(screen);
    // Needs servePickup to have run. Besides a laid out width it waits for the desk's live refresh
    // to be on, so entries act on a desk that is already following the orders.
    gallery::waitUntil([screen] { return screen->width() > 100 && screen->desk().liveRefresh(); });
    return screen;
}

} // namespace

VELK_GALLERY_ENTRY("pickup-board", "wide", [](gallery::Stage &stage) {
    showBoard(stage, QSize(1280, 720))
        ->setBoard(sampleSettings(), std::nullopt, sampleSettings().brandText, sampleNumbers(4, 5),
                   std::nullopt);
});

// At a width of 1024 a 16:9 board is 576 high, which leaves 192 of the 768 for the bands.
VELK_GALLERY_ENTRY("pickup-board", "bands", [](gallery::Stage &stage) {
    showBoard(stage, QSize(1024, 768))
        ->setBoard(sampleSettings(), std::nullopt, sampleSettings().brandText, sampleNumbers(3, 4),
                   std::nullopt);
});

VELK_GALLERY_ENTRY("pickup-board", "no-cooking", [](gallery::Stage &stage) {
    BoardSettings settings = sampleSettings();
    // The four cooking orders are still passed in below, so it is this switch and not an empty
    // list that takes the column away.
    settings.showCooking = false;
    settings.readyTitle = QStringLiteral("Заберите заказ");
    settings.readyColor = QStringLiteral("#7C3AED");
    settings.background = QStringLiteral("#111827");
    showBoard(stage, QSize(1280, 720))
        ->setBoard(settings, std::nullopt, settings.brandText, sampleNumbers(4, 6), std::nullopt);
});

VELK_GALLERY_ENTRY("pickup-board", "logo", [](gallery::Stage &stage) {
    // Fetched before the board is shown, so the picture cache has already settled when setBoard
    // names the address.
    const QString logo = serveLogo(stage);
    showBoard(stage, QSize(1280, 720))
        ->setBoard(sampleSettings(), logo, sampleSettings().brandText, sampleNumbers(2, 3), std::nullopt);
});

VELK_GALLERY_ENTRY("pickup-board", "overfull", [](gallery::Stage &stage) {
    BoardSettings settings = sampleSettings();
    settings.cookingTitle = QStringLiteral("Готовится прямо сейчас на нашей кухне, скоро будет готово");
    // The numbers start at 1001 to match the four digits: ready runs from 1001 to 1030 and cooking
    // from 1031 to 1070, far more than the columns can hold.
    settings.numberDigits = 4;
    showBoard(stage, QSize(1280, 720))
        ->setBoard(settings, std::nullopt, settings.brandText, sampleNumbers(40, 30, 1001), std::nullopt);
});

VELK_GALLERY_ENTRY("pickup-board", "call", [](gallery::Stage &stage) {
    PickupBoardView *view = showBoard(stage, QSize(1280, 720));
    // With three cooking and four ready orders the ready numbers are 31 to 34, so the call is for
    // the last ready one, written with its leading zero.
    view->setBoard(sampleSettings(), std::nullopt, sampleSettings().brandText, sampleNumbers(3, 4),
                   QStringLiteral("034"));
    gallery::waitUntil([view] { return view->callProgress() == 1.0; });
});

VELK_GALLERY_ENTRY("pickup", "wide", [](gallery::Stage &stage) {
    servePickup(stage, true);
    openPickup(stage);
});

VELK_GALLERY_ENTRY("pickup", "narrow", [](gallery::Stage &stage) {
    stage.window->resize(480, 800);
    servePickup(stage, true);
    openPickup(stage);
});

VELK_GALLERY_ENTRY("pickup", "empty", [](gallery::Stage &stage) {
    servePickup(stage, false);
    openPickup(stage);
});

// The last read did not reach the service: the orders the store kept, and
// the mark.
VELK_GALLERY_ENTRY("pickup", "offline", [](gallery::Stage &stage) {
    standin::StandIn *service = servePickup(stage, true);
    // Switched off only after servePickup has filled the store. Done earlier, there would be no
    // kept orders to show. The refresh that follows is the read that fails.
    service->setDown(true);
    QCoro::waitFor(OfflineStore::instance().feed().refreshOrders());
    PickupScreen *screen = openPickup(stage);
    gallery::waitUntil([screen] { return screen->desk().loaded() && !screen->desk().live(); });
});

// The screen in board mode over the demo orders.
VELK_GALLERY_ENTRY("pickup", "board", [](gallery::Stage &stage) {
    servePickup(stage, true);
    PickupScreen *screen = openPickup(stage);
    // Switched after the screen has opened in its usual mode, so the entry goes through the same
    // change a running screen does.
    screen->desk().setBoardMode(true);
});
