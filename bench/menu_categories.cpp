// The categories' tree of a large menu: a cached snapshot of 20 000 products
// in 100 groups of 4 subgroups each. Timed whole: from the snapshot to the
// first frame drawn (the rows seeded with their counts, the tree made, laid
// out and painted); one search keystroke (the groups filtered and the frame
// drawn), typing a query and clearing it again; and a group's drop (taken
// out and put back among the groups, spliced into the full list, the tree
// laid out again and drawn). Budgets: 100 ms to show, 16 ms for the slowest
// keystrokes and drops.

#include "bench_stats.h"
#include "core/menu/menu.h"
#include "kit/office/office_list_body.h"
#include "kit/theme.h"
#include "office/category_tree.h"
#include "office/ui/category_tree_view.h"
#include "window_frame.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QVBoxLayout>

#include <cstdio>
#include <vector>

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

constexpr int kGroups = 100;
constexpr int kSubgroups = 4;
constexpr int kProducts = 20'000;
constexpr int kShowRounds = 7;
constexpr int kTypeRounds = 5;
constexpr int kDrops = 40;

Menu bigMenu()
{
    Menu menu;
    QStringList leaves;
    for (int g = 0; g < kGroups; ++g) {
        const QString group = QStringLiteral("g%1").arg(g);
        menu.categories.append(
            {.id = group,
             .name = NameMap::fromJson(Json{{"ru", QStringLiteral("Группа %1").arg(g).toStdString()}}),
             .color = QStringLiteral("#%1").arg(0x102030 + g * 977, 6, 16, QLatin1Char('0'))});
        for (int s = 0; s < kSubgroups; ++s) {
            const QString sub = QStringLiteral("g%1s%2").arg(g).arg(s);
            menu.categories.append(
                {.id = sub,
                 .name = NameMap::fromJson(
                     Json{{"ru", QStringLiteral("Подгруппа %1.%2").arg(g).arg(s).toStdString()}}),
                 .parentId = group});
            leaves.append(sub);
        }
    }
    menu.products.reserve(kProducts);
    for (int p = 0; p < kProducts; ++p) {
        MenuProduct product;
        product.id = QStringLiteral("p%1").arg(p);
        product.categoryId = leaves[p % leaves.size()];
        menu.products.append(product);
    }
    return menu;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kit::installVelkTheme(app);
    const Menu menu = bigMenu();

    QWidget window;
    window.resize(1280, 800);
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    QPixmap canvas(window.size());
    window.show();

    std::vector<double> shows;
    CategoryTreeView *tree = nullptr;
    kit::OfficeListBody *body = nullptr;
    QList<Json> rows;
    for (int round = 0; round < kShowRounds; ++round) {
        delete body;
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        rows = CategoryTree::seed(menu);
        tree = new CategoryTreeView;
        tree->setShown({.groups = CategoryTree::groups(rows)});
        body = new kit::OfficeListBody({tree}, {.onSearch = [](const QString &) {}});
        column->addWidget(body);
        bench::frame(window, canvas);
        shows.push_back(bench::millisSince(timer));
    }

    const QString typed = QStringLiteral("группа 57");
    QString query;
    std::vector<double> keystrokes;
    const auto groups = CategoryTree::groups(rows);
    auto search = [&] {
        QElapsedTimer timer;
        timer.start();
        tree->setShown({.groups = CategoryTree::search(groups, query), .draggable = query.isEmpty()});
        bench::frame(window, canvas);
        keystrokes.push_back(bench::millisSince(timer));
    };
    for (int round = 0; round < kTypeRounds; ++round) {
        for (const QChar c : typed) {
            query += c;
            search();
        }
        while (!query.isEmpty()) {
            query.chop(1);
            search();
        }
    }

    std::vector<double> drops;
    for (int i = 0; i < kDrops; ++i) {
        QElapsedTimer timer;
        timer.start();
        QList<Json> tops;
        for (const Json &row : rows) {
            if (CategoryTree::isTopLevel(row))
                tops.append(row);
        }
        const auto order = CategoryTree::moved(tops, (i * 37) % kGroups, (i * 11) % kGroups);
        if (order)
            rows = CategoryTree::splice(rows, &CategoryTree::isTopLevel, *order);
        tree->setShown({.groups = CategoryTree::groups(rows)});
        bench::frame(window, canvas);
        drops.push_back(bench::millisSince(timer));
    }

    std::printf("categories: %d groups of %d subgroups, %d products, window 1280x800\n", kGroups, kSubgroups,
                kProducts);
    std::printf("menu_categories_keystroke: %.2f ms (budget <= 16 ms)\n", bench::percentile95(keystrokes));
    std::printf("menu_categories_drop: %.2f ms (budget <= 16 ms)\n", bench::percentile95(drops));
    std::printf("menu_categories: %.2f ms (budget <= 100 ms)\n", bench::median(shows));
    return 0;
}
