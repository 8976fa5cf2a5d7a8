// An open quick menu over a large menu at 1280 x 800: 20 000 products in 300
// categories, the quick menu holding 40 of them. Timed: the tap that opens
// it until the first frame is drawn (its chips and every category's chips
// to add, laid out and painted); a search keystroke until drawn, typing a
// product's name and clearing it again; a tap on a chip to add until the
// quick menu is drawn with it (the request's answer is waited for untimed).
// The stand-in serves from a thread of its own. Budgets: 100 ms, 16 ms and
// 16 ms (95th percentile).
#include "await.h"
#include "bench_stats.h"
#include "core/menu/menu.h"
#include "paired_device.h"
#include "window_frame.h"

#include "core/roster_user.h"
#include "kit/navigator.h"
#include "kit/office/office_search_field.h"
#include "kit/theme.h"
#include "office/quick_menu_runner.h"
#include "office/ui/menu_quick_menus_screen.h"
#include "office/ui/quick_menu_chip_flow.h"
#include "office/ui/quick_menu_row.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>
#include <cstdio>
#include <string>

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

constexpr int kCategories = 300;
constexpr int kProducts = 20'000;
// Should divide kProducts evenly, since the chosen ids are taken at a fixed step through the
// products.
constexpr int kChosen = 40;
constexpr int kShowRounds = 7;
constexpr int kTypeRounds = 5;
constexpr int kToggles = 30;
const QString kLocation = QStringLiteral("loc-center");
const QString kQuick = QStringLiteral("qm-big");

void bigMenu(standin::StandIn &service)
{
    standin::Json categories = standin::Json::array();
    for (int c = 0; c < kCategories; ++c) {
        categories.push_back({{"id", "c" + std::to_string(c)},
                              {"locationId", "loc-center"},
                              {"name", {{"ru", "Раздел " + std::to_string(c)}}}});
    }
    standin::Json products = standin::Json::array();
    standin::Json chosen = standin::Json::array();
    // Products go round the categories in turn: 20 000 over 300 gives c0 to c199 67 products each
    // and c200 to c299 66, so no category is empty.
    for (int p = 0; p < kProducts; ++p) {
        const std::string id = "p" + std::to_string(p);
        products.push_back({{"id", id},
                            {"categoryId", "c" + std::to_string(p % kCategories)},
                            {"name", {{"ru", "Блюдо номер " + std::to_string(p)}}},
                            {"price", 1000000},
                            {"type", "dish"}});
        // The step is 20 000 / 40 = 500, so p0, p500 and so on up to p19500 are chosen, 40 in all.
        // With 30 the step would round down to 666 and 31 ids would be taken.
        if (p % (kProducts / kChosen) == 0)
            chosen.push_back(id);
    }
    service.state()["categories"] = categories;
    service.state()["products"] = products;
    service.state()["store"]["loc-center"]["quickMenus"] =
        standin::Json::array({{{"id", "qm-big"}, {"name", "Большой"}, {"productIds", chosen}}});
}

// A finger's tap at `at`: pressed and lifted.
void tapAt(QWidget *widget, QPoint at)
{
    // Mouse events carry both the widget's own point and the screen's.
    const QPointF local(at);
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    // On release the lifted button is named as the cause but is no longer among the buttons held,
    // hence NoButton.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

// Runs the event loop until the runner is idle, no tap on the quick menu waits and the store has
// stopped syncing. All three must hold in the same check, as the end of one may start another.
void idle(MenuQuickMenusScreen *page)
{
    while (page->runner()->isBusy() || page->runner()->waitingTaps(kQuick) > 0 ||
           sync::OfflineStore::instance().isSyncing())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the application is made, as Qt picks its platform plugin in that
    // constructor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kit::installVelkTheme(app);
    bench::PairedDevice device(kLocation);
    if (!device.listening())
        return 1;
    device.onService(bigMenu);
    sync::OfflineStore &store = sync::OfflineStore::instance();
    velktest::await(store.start(kLocation));
    velktest::await(store.sync());
    // A menu that came short would make every timing below look better than it is, so the run ends
    // here.
    if (!store.menu() || store.menu()->products.size() < kProducts)
        return 1;
    const RosterUser user{.id = QStringLiteral("u-owner"),
                          .role = QStringLiteral("owner"),
                          .permissions = {QStringLiteral("menu.manage")}};

    QWidget window;
    window.resize(1280, 800);
    // The window owns the navigator. A blank page goes in first, so the measured one is pushed on
    // top of another.
    auto *navigator = new kit::Navigator(&window);
    navigator->resize(window.size());
    navigator->push(new QWidget);
    QPixmap canvas(window.size());
    window.show();

    auto *page = new MenuQuickMenusScreen(ServiceClient(kLocation), user);
    navigator->push(page);
    while (page->showing() != u"list")
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Start-up work is finished and drawn here, so that the first timed opening does not pay for
    // it.
    idle(page);
    bench::frame(window, canvas);

    std::vector<double> opens;
    // Each round taps twice, to open and to close, so every timed tap finds the quick menu closed.
    // The loop also ends with it closed, which is why it is tapped once more afterwards.
    for (int round = 0; round < kShowRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        page->tap(kQuick);
        bench::frame(window, canvas);
        opens.push_back(bench::millisSince(timer));
        page->tap(kQuick); // closed again, untimed
        bench::frame(window, canvas);
    }
    page->tap(kQuick);
    bench::frame(window, canvas);
    QuickMenuRow *row = page->rowView(kQuick);
    // With 40 products chosen, every category still has some to add, so a section is expected for
    // each of the 300.
    if (!row || row->offerChips()->sections().size() != kCategories)
        return 1;

    QLineEdit *search = row->searchField()->editor();
    std::vector<double> keystrokes;
    // Ten characters typed and ten taken back over 5 rounds give 100 samples. "номер " is in every
    // product's name, so the first six leave the whole list; the digits then narrow it, down to 11
    // names for the full text: 1234 and 12340 to 12349.
    const QString typed = QStringLiteral("номер 1234");
    for (int round = 0; round < kTypeRounds; ++round) {
        for (const QChar c : typed) {
            QElapsedTimer timer;
            timer.start();
            // The text is set directly, one character longer, instead of sending a key event; the
            // time covers what the change sets off and the frame.
            search->setText(search->text() + c);
            bench::frame(window, canvas);
            keystrokes.push_back(bench::millisSince(timer));
        }
        // Clearing is timed as well, since widening the list makes rows come back. It also leaves
        // the field empty for the next round and for the taps below.
        while (!search->text().isEmpty()) {
            QElapsedTimer timer;
            timer.start();
            search->setText(search->text().chopped(1));
            bench::frame(window, canvas);
            keystrokes.push_back(bench::millisSince(timer));
        }
    }

    std::vector<double> toggles;
    QuickMenuChipFlow *offer = row->offerChips();
    // c0 starts with 67 products, 14 of them chosen (the multiples of 1500), so 53 are left to
    // add, more than the 30 taps need.
    for (int i = 0; i < kToggles; ++i) {
        // The first chip of the first category: the one on screen.
        const QPoint at = offer->entryRect(0, 0).center();
        // Started after the chip's place is looked up, so only the tap and its frame are timed.
        QElapsedTimer timer;
        timer.start();
        tapAt(offer, at);
        bench::frame(window, canvas);
        toggles.push_back(bench::millisSince(timer));
        // Each tap's request is settled and its result drawn before the next round, so that no
        // timed frame carries the work of the tap before it.
        idle(page);
        bench::frame(window, canvas);
    }

    std::printf("quick_menu_chips open: median %.1f ms, max %.1f ms\n", bench::median(opens),
                *std::max_element(opens.begin(), opens.end()));
    std::printf("quick_menu_chips keystroke: median %.1f ms, p95 %.1f ms\n", bench::median(keystrokes),
                bench::percentile95(keystrokes));
    std::printf("quick_menu_chips toggle: median %.1f ms, p95 %.1f ms\n", bench::median(toggles),
                bench::percentile95(toggles));
    // These last lines set the figures against their budgets: the 95th percentile for keystrokes
    // and taps, the median for opening. Going over is only printed; the exit code stays 0.
    std::printf("quick_menu_chips keystroke: %.1f ms (budget <= 16 ms)\n", bench::percentile95(keystrokes));
    std::printf("quick_menu_chips toggle: %.1f ms (budget <= 16 ms)\n", bench::percentile95(toggles));
    std::printf("quick_menu_chips: %.1f ms (budget <= 100 ms)\n", bench::median(opens));
    store.clear();
    return 0;
}
