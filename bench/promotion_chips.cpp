// The promotion form over a cached menu of 20 000 products: a combo opened,
// so that its product chips show every product while the search is empty,
// timed from the form's making to its first drawn frame; then a name typed
// letter by letter into the chips' search and erased again, each keystroke
// timed with the frame it brings. A first round of each is untimed. Budgets:
// 100 ms for the opening, 16 ms for the 95th percentile of keystrokes.

#include "bench_stats.h"
#include "core/menu/menu.h"
#include "paired_device.h"
#include "window_frame.h"

#include "await.h"
#include "kit/navigator.h"
#include "kit/office/office_chip_flow.h"
#include "kit/office/office_search_field.h"
#include "kit/theme.h"
#include "office/ui/promotion_form.h"
#include "sync/offline_store.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>

#include <cstdio>
#include <vector>

using namespace velk;
using namespace velk::kit;
using namespace velk::office;

namespace {

// The count is checked twice later: in the menu the store holds after syncing, and in the chips
// shown on each opening. A shorter list would make the timings look better than they are.
constexpr int kProducts = 20'000;
constexpr int kTimedRounds = 9;
const QString kLocation = QStringLiteral("loc-center");

void fillMenu(standin::StandIn &service)
{
    const char *kinds[] = {"Латте", "Капучино", "Чай", "Самса", "Плов",   "Лагман",
                           "Салат", "Лимонад",  "Сок", "Торт",  "Шашлык", "Круассан"};
    standin::Json products = standin::Json::array();
    // The kind comes from the number modulo 12: product 12 is "Латте 12", product 13 is "Капучино
    // 13".
    for (int i = 0; i < kProducts; ++i) {
        const std::string n = std::to_string(i);
        products.push_back({{"id", "p-" + n},
                            {"categoryId", "cat-kitchen"},
                            {"name", {{"ru", std::string(kinds[i % 12]) + " " + n}, {"en", "Dish " + n}}},
                            {"price", 1'000'000 + i},
                            {"type", "dish"}});
    }
    // Replaces the whole product list, so the count the store reads back can be compared with
    // kProducts exactly.
    service.state()["products"] = products;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication, whose constructor picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installVelkTheme(app);
    bench::PairedDevice device(kLocation);
    if (!device.listening())
        return 1;
    device.onService(fillMenu);
    sync::OfflineStore &store = sync::OfflineStore::instance();
    velktest::await(store.start(kLocation));
    velktest::await(store.syncNow());
    if (!store.menu() || store.menu()->products.size() != kProducts) {
        std::fprintf(stderr, "the cached menu does not hold %d products\n", kProducts);
        return 1;
    }

    QWidget window;
    window.resize(1280, 800);
    auto *navigator = new Navigator(&window);
    navigator->resize(window.size());
    // A plain page stays at the bottom of the stack, so depth 1 means that the form is gone.
    navigator->push(new QWidget);
    window.show();
    QPixmap canvas(window.size());
    bench::frame(window, canvas);

    const Json combo = Json::parse(R"({"id":"promo-bench","name":"Набор","kind":"combo","rewardPrice":4000000,
                                       "comboProductIds":["p-1","p-2"]})");
    std::vector<double> opens;
    std::vector<double> keystrokes;
    const QString typed = QStringLiteral("латте 12");
    // Round 0 runs the same steps but records nothing, which leaves nine timed rounds.
    for (int round = 0; round <= kTimedRounds; ++round) {
        QElapsedTimer timer;
        // Started before the form is made, so its construction counts towards the opening.
        timer.start();
        auto *form = new PromotionForm(QStringLiteral("Акция"), combo);
        navigator->push(form);
        bench::frame(window, canvas);
        // Read before the check below, so that listing the shown values is not timed.
        const double open = double(timer.nsecsElapsed()) / 1e6;
        if (form->chips()->shownValues().size() != kProducts) {
            std::fprintf(stderr, "the chips do not show every product\n");
            return 1;
        }
        QLineEdit *search = form->chipSearch()->editor();
        // The typed text has 8 characters, giving 16 steps: 0 to 7 insert one each, 8 to 15 erase
        // them, and the search ends empty. Nine timed rounds give 144 keystrokes.
        for (qsizetype i = 0; i < typed.size() * 2; ++i) {
            QElapsedTimer key;
            key.start();
            if (i < typed.size())
                search->insert(QString(typed[i]));
            else
                search->backspace();
            // Drawn before the key timer is read, so each figure covers the filtering and the
            // repaint it causes.
            bench::frame(window, canvas);
            if (round > 0)
                keystrokes.push_back(double(key.nsecsElapsed()) / 1e6);
        }
        if (round > 0)
            opens.push_back(open);
        navigator->popFromWith(form, QVariant());
        // Events are run until the pop has finished, so that the next round opens over the plain
        // page alone.
        while (navigator->depth() != 1)
            QCoreApplication::processEvents();
        // Draws the plain page outside both timers, keeping the cost of closing out of the next
        // opening.
        bench::frame(window, canvas);
    }
    std::printf("products: %d, window 1280x800, openings timed: %zu, keystrokes timed: %zu\n", kProducts,
                opens.size(), keystrokes.size());
    std::printf("open to first frame, median: %.2f ms\n", bench::median(opens));
    std::printf("keystroke median: %.2f ms\n", bench::median(keystrokes));
    std::printf("promotion_chips_open: %.2f ms (budget <= 100 ms)\n", bench::percentile95(opens));
    std::printf("promotion_chips_keystroke: %.2f ms (budget <= 16 ms)\n", bench::percentile95(keystrokes));
    return 0;
}
