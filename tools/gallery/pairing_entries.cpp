// Gallery entries of the device link and offline store screens: the pairing
// screen (empty, a code being typed, a refused code, a code that got no
// answer) and the status pills of the top bars (the offline badge and the
// shift chip, on the light office bar and the dark till bar), over a store
// of their own and a stand-in service that is up or down.
#include "gallery.h"

#include "core/http/http.h"
#include "core/uuid.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/offline_badge.h"
#include "kit/shift_status_chip.h"
#include "kit/theme.h"
#include "platform/prefs.h"
#include "standin.h"
#include "sync/cash_shift.h"
#include "sync/offline_store.h"
#include "sync/offline_store_status.h"
#include "sync/outbox.h"
#include "sync/outbox_journal.h"
#include "sync/ui/pairing_screen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

#include <qcoro/qcorotask.h>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::kit;

namespace {

// Two groups of scenes share the HTTP identity, and each sets it anew. The pairing entries drive a
// PairingScreen through its own field and button against an address that does not answer. The pill
// entries come from the kPillsEntries table, registered during static initialisation, and all run
// showPills, which resets what an earlier run left, brings a new store into the asked state and
// then builds the bar over it.
PairingScreen *showPairing(gallery::Stage &stage)
{
    // Nothing answers here: a submitted code fails at once without an answer.
    velkHttp().identity().setBase(QStringLiteral("http://127.0.0.1:9"));
    auto *screen = new PairingScreen;
    stage.navigator->replaceAll(screen);
    return screen;
}

VELK_GALLERY_ENTRY("pairing", "empty", [](gallery::Stage &stage) { showPairing(stage); });

VELK_GALLERY_ENTRY("pairing", "typing", [](gallery::Stage &stage) {
    // The text is set without a click on the button, so the code stays unsubmitted.
    showPairing(stage)->codeField()->setText(QStringLiteral("k7m2"));
});

VELK_GALLERY_ENTRY("pairing", "empty-code", [](gallery::Stage &stage) {
    PairingScreen *screen = showPairing(stage);
    screen->connectButton()->click();
});

VELK_GALLERY_ENTRY("pairing", "no-answer", [](gallery::Stage &stage) {
    PairingScreen *screen = showPairing(stage);
    screen->codeField()->setText(QStringLiteral("482913"));
    screen->connectButton()->click();
    gallery::waitUntil([screen] { return !screen->isBusy(); });
});

// ---- status pills ----

const QString kPillsLocation = QStringLiteral("loc-center");

// The defaults describe a quiet store: online, nothing waiting or refused, shift closed, light
// bar. An entry names what differs.
struct PillsState
{
    bool online = true;
    int pending = 0;  // money entries waiting
    int rejected = 0; // refused entries
    bool shiftOpen = false;
    bool light = true;
};

class PillsBar : public QWidget
{
public:
    explicit PillsBar(bool light)
        : m_light(light)
    {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The temporary painter ends with this statement, before paintEvent returns, as Qt
        // requires. The pills get the same light flag, so they match this background.
        QPainter(this).fillRect(rect(), rgba(m_light ? palette::officePage : palette::tillPage));
    }

private:
    bool m_light;
};

// A new clientUuid on each call keeps the appended orders distinct. The total agrees with the one
// line: 1 x 2800000.
Json pendingOrder()
{
    return Json{
        {"clientUuid", json::toStd(newUuid())},
        {"tableId", "t-1"},
        {"lines", Json::array({Json{{"productId", "p-latte"}, {"quantity", 1}, {"unitPrice", 2800000}}})},
        {"total", 2800000}};
}

void showPills(gallery::Stage &stage, const PillsState &state)
{
    static QTemporaryDir dir;
    // Made on the first call and kept for the later ones; without a parent it does not go away
    // with a window.
    static standin::StandIn *service = [] {
        auto *s = new standin::StandIn;
        s->listen();
        return s;
    }();
    static Prefs *prefs = nullptr;
    // The old Prefs goes before its file is removed; on the first call the pointer is null and
    // delete does nothing.
    delete prefs;
    QFile::remove(dir.filePath(QStringLiteral("pills.sqlite")));
    prefs = new Prefs(dir.filePath(QStringLiteral("pills.sqlite")));
    Prefs::setInstance(prefs);
    QDir(dir.filePath(QStringLiteral("journal"))).removeRecursively();
    OutboxJournal::setFolder(dir.filePath(QStringLiteral("journal")));
    // An earlier entry may have left scripts behind or the service down, and the first sync below
    // needs it up.
    service->clearScripts();
    service->setDown(false);
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kPillsLocation));

    auto *store = new OfflineStore(stage.window);
    QCoro::waitFor(store->start(kPillsLocation));
    QCoro::waitFor(store->syncNow());
    if (state.rejected > 0) { // refused for good by the service
        standin::Script refuse;
        refuse.status = 422;
        refuse.body = QByteArray::fromStdString(Json{{"message", "Товар снят с продажи"}}.dump());
        // One refusal for each order appended below, so later posts are not refused by this
        // script.
        refuse.times = state.rejected;
        service->script("POST", QStringLiteral("/api/orders"), refuse);
        for (int i = 0; i < state.rejected; ++i)
            store->outbox().append(pendingOrder());
        QCoro::waitFor(store->outbox().replay());
    }
    // Refusals need a service that answers, so they come first. For waiting-light one order is
    // refused, the service goes down, the sync lets the store find that out, and then three orders
    // are appended and stay waiting.
    service->setDown(!state.online);
    QCoro::waitFor(store->syncNow());
    for (int i = 0; i < state.pending; ++i)
        store->outbox().append(pendingOrder());
    if (state.shiftOpen)
        store->shift().set(Json{{"id", "s-1"}, {"openedAt", "2026-03-02T04:00:00.000Z"}});

    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto *bar = new PillsBar(state.light);
    bar->setFixedHeight(56);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    // The stretch takes the free width and pushes both pills to the right edge.
    row->addStretch(1);
    row->addWidget(new ShiftStatusChip(OfflineStoreStatus::of(*store), state.light,
                                       ShiftStatusChip::kTextFromWidth, bar));
    row->addWidget(new OfflineBadge(OfflineStoreStatus::of(*store), state.light, bar));
    column->addWidget(bar);
    column->addStretch(1);
    stage.navigator->replaceAll(page);
}

struct PillsEntry
{
    const char *state;
    PillsState pills;
};

const PillsEntry kPillsEntries[] = {
    {"hidden-light", {.light = true}},
    {"hidden-dark", {.light = false}},
    {"offline-light", {.online = false, .light = true}},
    {"offline-dark", {.online = false, .light = false}},
    {"waiting-light", {.online = false, .pending = 3, .rejected = 1, .light = true}},
    {"waiting-dark", {.online = false, .pending = 3, .rejected = 1, .light = false}},
    {"refused-light", {.rejected = 2, .light = true}},
    {"refused-dark", {.rejected = 2, .light = false}},
    {"open-light", {.shiftOpen = true, .light = true}},
    {"closed-light", {.light = true}},
};

// The initialiser runs before main and registers the table, so the table must stay above it.
// Nothing reads the value, hence maybe_unused.
[[maybe_unused]] const int kPillsRegistered = [] {
    for (const PillsEntry &entry : kPillsEntries) {
        // A copy for the lambda to keep, since it runs long after this loop has ended.
        const PillsState state = entry.pills;
        gallery::registerEntry("status-pills", entry.state,
                               [state](gallery::Stage &stage) { showPills(stage, state); });
    }
    return 0;
}();

} // namespace
