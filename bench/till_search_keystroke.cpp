// A search typed into the till: the shipped till screen over a 20 000-product
// menu with 20 combos and 10 gifts, 12 lines on the order, at 1280 x 800. A
// keystroke is the board's search field taking a character: the till's
// query (the scan check, the state update with the promotion engine) and
// what the screen updates from it (board view, order panel, promotions
// strip), timed until the call returns; a second line times it until the
// window has drawn. A phone-sized prefix is typed and erased, several rounds,
// the first one a warm-up. Budgets: median 2 ms and 95th percentile 5 ms for
// the update; the frame is reported.

#include "bench_stats.h"
#include "paired_device.h"
#include "promoted_menu.h"
#include "shown_child.h"
#include "timed_window.h"

#include "core/menu/menu.h"
#include "core/menu/menu_source.h"
#include "core/roster_user.h"
#include "kit/navigator.h"
#include "kit/theme.h"
#include "sync/offline_store.h"
#include "till/session/till_session.h"
#include "till/ui/screen/till_screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>

#include <cstdio>
#include <vector>

using namespace velk;
using namespace velk::core;
using namespace velk::till;
using namespace velk::kit;

namespace {

constexpr int kProducts = 20'000;
constexpr int kRounds = 6;
const QString kLocation = QStringLiteral("loc-center");

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installVelkTheme(app);
    bench::PairedDevice device(kLocation);
    if (!device.listening())
        return 1;
    const auto menu = bench::promotedMenu(kProducts);
    MenuSource::setProvider([menu] { return menu; });

    QElapsedTimer timer;
    bench::TimedWindow window;
    window.resize(1280, 800);
    double drawnMs = 0;
    window.drawn = [&timer, &drawnMs] {
        if (drawnMs == 0)
            drawnMs = double(timer.nsecsElapsed()) / 1e6;
    };
    auto *navigator = new Navigator(&window);
    navigator->resize(window.size());
    auto *till = new TillScreen(TillContext{sync::OfflineStore::instance(), [menu] { return menu; }},
                                ServiceClient(kLocation),
                                RosterUser{.id = QStringLiteral("u-cashier"),
                                           .name = QStringLiteral("Кассир"),
                                           .role = QStringLiteral("cashier")});
    navigator->push(till);
    window.show();
    TillSession &session = till->session();
    for (int i = 0; i < 12; ++i)
        session.add(session.makeLine(menu->products[(i * 7) % 60]));
    bench::waitFor([] { return false; }, 300); // first paint and the shift's answer

    auto *opener = bench::shownChild<QAbstractButton>(*till, QStringLiteral("boardSearch"));
    if (!opener) {
        std::fprintf(stderr, "till_search_keystroke: the board shows no search button\n");
        return 1;
    }
    opener->click();
    QLineEdit *field = nullptr;
    bench::waitFor([&] { return (field = bench::shownChild<QLineEdit>(*till)) != nullptr; }, 2000);
    if (!field) {
        std::fprintf(stderr, "till_search_keystroke: the search field did not open\n");
        return 1;
    }
    field->setFocus();
    std::printf("menu: %d products, %lld promotions; order: %lld lines; window 1280x800\n", kProducts,
                qlonglong(menu->promotions.size()), qlonglong(session.active().lines.size()));

    const QString typed = QStringLiteral("номер 123");
    std::vector<double> updates, frames;
    for (int round = 0; round < kRounds; ++round) {
        for (int n = 1; n <= typed.size() * 2; ++n) {
            // Typed as keys, as the cashier does: the field searches on
            // what is edited, not on text set from code.
            const bool erasing = n > typed.size();
            QKeyEvent key(QEvent::KeyPress, erasing ? Qt::Key_Backspace : Qt::Key_unknown, Qt::NoModifier,
                          erasing ? QString() : QString(typed[n - 1]));
            drawnMs = 0;
            timer.start();
            QCoreApplication::sendEvent(field, &key);
            const double updated = double(timer.nsecsElapsed()) / 1e6;
            const double drawn = bench::TimedWindow::untilDrawn(drawnMs);
            if (round > 0) {
                updates.push_back(updated);
                frames.push_back(drawn < 0 ? updated : drawn);
            }
        }
    }
    std::printf("keystroke drawn: median %.3f ms, 95th percentile %.3f ms (one frame: 16 ms)\n",
                bench::median(frames), bench::percentile95(frames));
    std::printf(
        "keystroke update: median %.3f ms (budget <= 2 ms), 95th percentile %.3f ms (budget <= 5 ms)\n",
        bench::median(updates), bench::percentile95(updates));
    std::printf("till_search_keystroke: %.3f ms (budget <= 5 ms)\n", bench::percentile95(updates));
    sync::OfflineStore::instance().clear();
    return 0;
}
