// The product board under typing: a query typed and then erased over a
// 20 000-product menu. Each keystroke works out the view, sets the board and
// lays out the tiles in view; the search alone is set against a bare linear
// scan of the same lower-cased names in the same run, and the repaint of the
// tiles in view is reported against one 60 Hz frame. First, the board shows
// all 20 000 products at once: from the menu as the store hands it over
// (read already) to the first frame painted, the board's preparation of the
// menu included (budget 100 ms), and the resident memory that takes above
// the empty board with the menu read (budget 30 MiB).

#include "till/ui/board/product_board.h"
#include "bench_stats.h"
#include "core/menu/menu.h"
#include "kit/theme.h"
#include "proc_status.h"
#include "till/board/board_view.h"
#include "till/ui/board/product_grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::till;
using namespace velk::kit;

namespace {

constexpr int kProducts = 20'000;
constexpr int kRounds = 7;

std::shared_ptr<const Menu> syntheticMenu()
{
    Json categories = Json::array();
    for (int c = 0; c < 40; ++c) {
        const std::string n = std::to_string(c);
        categories.push_back({{"id", "cat-" + n},
                              {"name", {{"ru", "Категория " + n}, {"en", "Category " + n}}},
                              {"color", "#7A9A3B"},
                              {"parentId", c < 8 ? Json() : Json("cat-" + std::to_string(c % 8))}});
    }
    static const char *const ru[] = {"Чай", "Кофе", "Самса", "Плов", "Лагман", "Сок", "Торт", "Салат"};
    static const char *const uz[] = {"Choy", "Qahva", "Somsa", "Osh", "Lagʻmon", "Sharbat", "Tort", "Salat"};
    static const char *const en[] = {"Tea", "Coffee", "Samsa", "Pilaf", "Lagman", "Juice", "Cake", "Salad"};
    Json products = Json::array();
    for (int p = 0; p < kProducts; ++p) {
        const std::string n = std::to_string(p);
        products.push_back({{"id", "p-" + n},
                            {"categoryId", "cat-" + std::to_string(p % 40)},
                            {"name",
                             {{"ru", std::string(ru[p % 8]) + " номер " + n},
                              {"uz", std::string(uz[p % 8]) + " raqami " + n},
                              {"en", std::string(en[p % 8]) + " number " + n}}},
                            {"basePrice", 1'000'000 + p * 100},
                            {"barcode", "478" + std::to_string(1'000'000'000 + p)}});
    }
    Json menu{{"currency", "UZS"}, {"categories", categories}, {"products", products}};
    return std::make_shared<const Menu>(Menu::fromJson(menu));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installVelkTheme(app);
    ProductBoard widget({});
    widget.resize(1280, 800);
    widget.show();
    QCoreApplication::processEvents();
    ProductGrid *grid = widget.grid();
    QImage frame(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    const auto menu = syntheticMenu();
    QCoreApplication::processEvents();
    const double emptyMiB = bench::statusMiB(QCoreApplication::applicationPid(), "VmRSS").value_or(0);

    // Every product on the board: all their names hold the word.
    QElapsedTimer shown;
    shown.start();
    const auto board = BoardMenu::of(menu);
    const QString every = QStringLiteral("номер");
    const BoardView all = boardView(board, {.searchQuery = every}, QStringLiteral("ru"));
    widget.setData(all, every, {});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QImage window(widget.size(), QImage::Format_ARGB32_Premultiplied);
    window.fill(Qt::transparent);
    widget.render(&window);
    const double shownMs = bench::millisSince(shown);
    const double fullMiB = bench::statusMiB(QCoreApplication::applicationPid(), "VmRSS").value_or(0);
    const qsizetype allCount = all.products.size();

    // The reference: the same names, lower-cased once, scanned one by one.
    std::vector<QStringList> lowered;
    lowered.reserve(menu->products.size());
    for (const MenuProduct &product : menu->products) {
        QStringList names;
        for (const NameMap::Entry &entry : product.name.entries())
            names << entry.text.toLower();
        lowered.push_back(names);
    }

    // "чай номер 1" typed, then erased: every prefix, long ones last, and back.
    const QString typed = QStringLiteral("Чай номер 1");
    QStringList queries;
    for (int i = 1; i <= typed.size(); ++i)
        queries << typed.left(i);
    for (int i = typed.size() - 1; i >= 0; --i)
        queries << typed.left(i);

    std::vector<double> keystrokeMs, filterMs, scanMs, paintMs;
    qsizetype found = 0, scanned = 0;
    QElapsedTimer timer;
    for (int round = 0; round < kRounds; ++round) {
        for (const QString &query : std::as_const(queries)) {
            timer.start();
            const BoardView view = boardView(board, {.searchQuery = query}, QStringLiteral("ru"));
            widget.setData(view, query, {});
            const auto [first, last] = grid->visibleRange();
            QRect laidOut;
            for (int position = first; position < last; ++position)
                laidOut |= grid->tileRect(position);
            keystrokeMs.push_back(timer.nsecsElapsed() / 1e6);

            const QString text = query.trimmed().toLower();
            if (text.isEmpty())
                continue;
            timer.start();
            found += board->search(text).size();
            filterMs.push_back(timer.nsecsElapsed() / 1e6);

            timer.start();
            QList<int> hits;
            for (int i = 0; i < int(lowered.size()); ++i) {
                for (const QString &name : lowered[i]) {
                    if (name.contains(text)) {
                        hits.append(i);
                        break;
                    }
                }
            }
            scanned += hits.size();
            scanMs.push_back(timer.nsecsElapsed() / 1e6);

            timer.start();
            frame.fill(Qt::transparent);
            grid->viewport()->render(&frame);
            paintMs.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    if (found != scanned)
        std::printf("warning: the search found %lld, the scan %lld\n", qlonglong(found), qlonglong(scanned));

    const double filterRatio = bench::median(filterMs) / bench::median(scanMs);
    std::printf("products: %d, keystrokes per round: %lld, rounds: %d\n", kProducts,
                qlonglong(queries.size()), kRounds);
    std::printf("keystroke (view, board, visible layout): median %.3f ms, p95 %.3f ms (budget <= 5 ms)\n",
                bench::median(keystrokeMs), bench::percentile95(keystrokeMs));
    std::printf("search: median %.3f ms; bare scan of lower-cased names: median %.3f ms\n",
                bench::median(filterMs), bench::median(scanMs));
    std::printf("repaint of the tiles in view: median %.3f ms, p95 %.3f ms (budget <= 16 ms)\n",
                bench::median(paintMs), bench::percentile95(paintMs));
    std::printf(
        "all %lld products shown, menu to first frame (board preparation, view, layout, paint): %.1f ms "
        "(budget <= 100 ms)\n",
        qlonglong(allCount), shownMs);
    std::printf("resident memory above the empty board with the menu read: %.1f MiB (budget <= 30 MiB)\n",
                fullMiB - emptyMiB);
    std::printf("product_board_search: ratio %.2f (target <= 1.5)\n", filterRatio);
    std::printf("product_board_keystroke: %.3f ms (budget <= 5 ms)\n", bench::median(keystrokeMs));
    return 0;
}
