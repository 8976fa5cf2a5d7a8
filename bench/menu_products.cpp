// The dishes list of a large menu at 1280 x 800: 20 000 products in 300
// categories (60 groups of 4 subgroups). Timed: the loaded answer taken
// until the first frame is drawn (rows read, the painted list filled and
// laid out); a search keystroke until drawn, typing a product's name and
// clearing it again (the first one also folds the rows' names and
// categories for the search); a change of the category filter
// until drawn. Also the heap the first loaded list holds (its answer and
// rows) above the empty one. Budgets: 100 ms, 16 ms and 16 ms (95th
// percentile), 40 MB.

#include "bench_stats.h"
#include "paired_device.h"
#include "proc_status.h"
#include "window_frame.h"

#include "core/roster_user.h"
#include "kit/navigator.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_search_field.h"
#include "kit/theme.h"
#include "office/editor_list.h"
#include "office/products_list.h"
#include "office/ui/menu_products_screen.h"
#include "standin.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>

#include <cstdio>
#include <string>
#include <vector>

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

constexpr int kGroups = 60;
constexpr int kSubgroups = 4;
constexpr int kProducts = 20'000;
constexpr int kShowRounds = 7;
constexpr int kTypeRounds = 5;
const QString kLocation = QStringLiteral("loc-center");

Json bigAnswer()
{
    Json categories = Json::array();
    std::vector<std::string> ids;
    for (int g = 0; g < kGroups; ++g) {
        const std::string group = "g" + std::to_string(g);
        categories.push_back({{"id", group}, {"name", "Группа " + std::to_string(g)}, {"parentId", nullptr}});
        ids.push_back(group);
        for (int s = 0; s < kSubgroups; ++s) {
            const std::string sub = group + "s" + std::to_string(s);
            categories.push_back({{"id", sub},
                                  {"name", "Подгруппа " + std::to_string(g) + "." + std::to_string(s)},
                                  {"parentId", group}});
            ids.push_back(sub);
        }
    }
    Json products = Json::array();
    for (int p = 0; p < kProducts; ++p) {
        products.push_back({{"id", "p" + std::to_string(p)},
                            {"name", "Блюдо номер " + std::to_string(p)},
                            {"categoryId", ids[size_t(p) % ids.size()]},
                            {"type", "dish"},
                            {"basePrice", 1000 + p},
                            {"isActive", p % 17 != 0}});
    }
    return Json{{"products", products},
                {"modifierGroups", Json::array()},
                {"sizeScales", Json::array()},
                {"categories", categories}};
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kit::installVelkTheme(app);
    bench::PairedDevice device(kLocation);
    if (!device.listening())
        return 1;
    const Json answer = bigAnswer();
    const RosterUser user{.id = QStringLiteral("u-owner"),
                          .role = QStringLiteral("owner"),
                          .permissions = {QStringLiteral("menu.manage")}};

    QWidget window;
    window.resize(1280, 800);
    auto *navigator = new kit::Navigator(&window);
    navigator->resize(window.size());
    navigator->push(new QWidget);
    QPixmap canvas(window.size());
    window.show();

    std::vector<double> shows;
    std::vector<double> memory;
    MenuProductsScreen *page = nullptr;
    for (int round = 0; round < kShowRounds; ++round) {
        if (page)
            navigator->pop();
        // The page popped goes now, not at a later loop's turn: otherwise
        // every round's answer lands in fresh memory beside the earlier ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        page = new MenuProductsScreen(ServiceClient(kLocation), user, QStringLiteral("dish"),
                                      QStringLiteral("Блюда"));
        navigator->push(page);
        // The page's own first load (the stand-in's small menu) ends first.
        while (page->showing() == u"loading" || page->products()->list()->isBusy())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        bench::frame(window, canvas);
        const double before = bench::heapInUseMiB();
        // The client moves the answer it read into the list; copying the
        // bench's one is not the page's work, so it happens before the timer
        // (and still counts in the page's memory, which holds it).
        Json taken = answer;
        QElapsedTimer timer;
        timer.start();
        page->products()->list()->replaceAnswer(std::move(taken));
        bench::frame(window, canvas);
        shows.push_back(bench::millisSince(timer));
        memory.push_back(bench::heapInUseMiB() - before);
    }

    QLineEdit *search = page->listBody()->searchField()->editor();
    std::vector<double> keystrokes;
    const QString typed = QStringLiteral("номер 1234");
    for (int round = 0; round < kTypeRounds; ++round) {
        for (const QChar c : typed) {
            QElapsedTimer timer;
            timer.start();
            search->setText(search->text() + c);
            bench::frame(window, canvas);
            keystrokes.push_back(bench::millisSince(timer));
        }
        while (!search->text().isEmpty()) {
            QElapsedTimer timer;
            timer.start();
            search->setText(search->text().chopped(1));
            bench::frame(window, canvas);
            keystrokes.push_back(bench::millisSince(timer));
        }
    }

    std::vector<double> filters;
    for (int i = 0; i < 40; ++i) {
        QElapsedTimer timer;
        timer.start();
        page->setFilter(i % 2 ? QString() : QStringLiteral("g%1").arg(i % kGroups));
        bench::frame(window, canvas);
        filters.push_back(bench::millisSince(timer));
    }

    std::printf("products: %d products in %d categories, window 1280x800\n", kProducts,
                kGroups * (kSubgroups + 1));
    std::printf("menu_products_keystroke: %.2f ms (budget <= 16 ms)\n", bench::percentile95(keystrokes));
    std::printf("menu_products_filter: %.2f ms (budget <= 16 ms)\n", bench::percentile95(filters));
    std::printf("menu_products_memory: %.1f MB (budget <= 40 MB)\n", memory.front());
    std::printf("menu_products: %.2f ms (budget <= 100 ms)\n", bench::median(shows));
    return 0;
}
