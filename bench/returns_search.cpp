// The returns screen's menu pane under typing over 20 000 products named in
// three languages: a query typed letter by letter and erased again, each
// keystroke timed whole — the search over every name, the list's reset and
// its layout in a shown view with the row painter. Budget: 5 ms a keystroke.

#include "bench_stats.h"
#include "core/menu/menu_product.h"
#include "core/menu/name_map.h"
#include "till/returns/return_product_list.h"
#include "till/ui/returns/return_product_delegate.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>

#include <cstdio>
#include <vector>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::till;

namespace {

constexpr int kMenuSize = 20'000;
constexpr int kTimedRounds = 9;

// Product i takes word i % 10, so "Сок" falls on 0, 10, 20 and so on. Ignoring case, "сок №12" is
// found in 111 Russian names: 120, 1200 to 1290 and 12000 to 12990, in steps of ten.
QList<MenuProduct> menuOf(int count)
{
    const char *ru[] = {"Сок", "Чай", "Лепёшка", "Самса", "Плов", "Морс", "Кофе", "Торт", "Суп", "Вода"};
    const char *en[] = {"Juice",       "Tea",    "Flatbread", "Samsa", "Plov",
                        "Berry drink", "Coffee", "Cake",      "Soup",  "Water"};
    QList<MenuProduct> products;
    products.reserve(count);
    for (int i = 0; i < count; ++i) {
        MenuProduct p;
        p.id = QStringLiteral("r-%1").arg(i);
        const std::string n = std::to_string(i);
        p.name = NameMap::fromJson(Json{{"ru", std::string(ru[i % 10]) + " №" + n},
                                        {"uz", "Mahsulot " + n},
                                        {"en", std::string(en[i % 10]) + " no. " + n}});
        p.basePrice = 500'000 + i * 100;
        p.isGiftCertificate = i % 97 == 0;
        products.append(std::move(p));
    }
    return products;
}

} // namespace

int main(int argc, char **argv)
{
    // Must precede QApplication, whose constructor picks the platform plugin; offscreen lets the
    // view be shown without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ReturnProductList products;
    products.setProducts(menuOf(kMenuSize));
    QListView view;
    view.setModel(&products);
    view.setUniformItemSizes(true);
    // The view does not own a delegate set on it; the parent passed here is what deletes it.
    view.setItemDelegate(new ReturnProductDelegate(&view));
    view.resize(480, 720);
    view.show();

    const QString typed = QStringLiteral("сок №12");
    QStringList keys;
    for (qsizetype i = 1; i <= typed.size(); ++i)
        keys.append(typed.left(i));
    // Starts one short of the full text, which the loop above has just added, and ends on the
    // empty query. The 7 characters give 14 keys, and each round starts from the state the last
    // one left.
    for (qsizetype i = typed.size() - 1; i >= 0; --i)
        keys.append(typed.left(i));

    auto keystroke = [&](const QString &query) {
        products.setQuery(query);
        // Forces the layout inside the timed span: Qt puts it off to the event loop, which never
        // runs here.
        view.doItemsLayout();
        volatile int rows = products.rowCount();
        (void)rows;
    };
    // One untimed pass, so first-use costs stay out of the timings.
    for (const QString &key : keys)
        keystroke(key);

    std::vector<double> timings;
    for (int round = 0; round < kTimedRounds; ++round) {
        for (const QString &key : keys) {
            QElapsedTimer clock;
            clock.start();
            keystroke(key);
            timings.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
    }
    std::printf("products: %d, keystrokes timed: %zu\n", kMenuSize, timings.size());
    std::printf("95th percentile: %.2f ms\n", bench::percentile95(timings));
    // The median of the 9 × 14 = 126 timings is set against the budget; the exit code is 0 either
    // way.
    std::printf("returns_search: %.2f ms (budget <= 5 ms)\n", bench::median(timings));
    return 0;
}
