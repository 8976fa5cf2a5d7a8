// The labels screen's list filtered by a search, per keystroke, over 20 000
// products with names in three languages and barcodes: typing "хлеб 12"
// character by character and clearing it again, each step timed whole (the
// filter in place and the view's row count). Budget: 5 ms for the 95th
// percentile of keystrokes.

#include "bench_stats.h"
#include "core/menu/menu_product.h"
#include "core/menu/name_map.h"
#include "printing/label_product_filter.h"
#include "printing/label_product_list.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::printing;

namespace {

constexpr int kProducts = 20'000;
constexpr int kRounds = 9;

QList<MenuProduct> products()
{
    QList<MenuProduct> out;
    out.reserve(kProducts);
    const char *kinds[] = {"Хлеб", "Сыр", "Молоко", "Кефир", "Печенье", "Вода", "Сок", "Чай"};
    for (int p = 0; p < kProducts; ++p) {
        const QString n = QString::number(p);
        MenuProduct product;
        product.id = QStringLiteral("p-") + n;
        const QString kind = QString::fromUtf8(kinds[p % 8]);
        product.name = NameMap::fromJson(Json{{"ru", (kind + u' ' + n).toStdString()},
                                              {"uz", ("Mahsulot " + n).toStdString()},
                                              {"en", ("Product " + n).toStdString()}});
        product.basePrice = 100'000 + p;
        if (p % 2 == 0)
            product.barcode = QStringLiteral("20%1").arg(p, 11, 10, QLatin1Char('0'));
        out.append(product);
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    LabelProductList list;
    list.setProducts(products());
    LabelProductFilter filter(&list);

    const QString typed = QStringLiteral("хлеб 12");
    QStringList steps;
    for (qsizetype i = 1; i <= typed.size(); ++i)
        steps.append(typed.left(i));
    for (qsizetype i = typed.size() - 1; i >= 0; --i)
        steps.append(typed.left(i));

    // Warm up.
    for (const QString &step : steps)
        filter.setQuery(step);

    std::vector<double> perKey;
    for (int round = 0; round < kRounds; ++round) {
        for (const QString &step : steps) {
            QElapsedTimer timer;
            timer.start();
            filter.setQuery(step);
            volatile int rows = filter.rowCount();
            (void)rows;
            perKey.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    std::printf("products: %d, keystrokes timed: %zu\n", kProducts, perKey.size());
    std::printf("median: %.2f ms\n", bench::median(perKey));
    // The slowest keystrokes count: a cashier feels each one.
    std::printf("labels_search_p95: %.2f ms (budget <= 5 ms)\n", bench::percentile95(perKey));
    return 0;
}
