// Taps in the shipped till screen, from the tap to the frame painted: the
// till at 1280 x 800 over a 10 000-product menu with 20 combos and 10 gifts
// (12 categories, a barcode on every product), a 200-line order, the device
// paired to the stand-in on loopback and the real offline store behind the
// till. Four things a cashier does: a tap on a product tile that adds a line
// (the line is taken off again, untimed), a tap on + or - with a line
// selected, a scanner's read ending in Enter (its line taken off again,
// untimed) and a keystroke in the board's search. Each is timed from the
// first event of the tap until the window has drawn what it changed: the
// till's update, the promotion engine, the order panel, the board and the
// paint together. The first rounds warm up. Budget: median 8 ms and 95th
// percentile 16 ms over all of them.

#include "await.h"
#include "bench_stats.h"
#include "paired_device.h"
#include "promoted_menu.h"
#include "shown_child.h"
#include "timed_window.h"

#include "core/menu/menu.h"
#include "core/menu/menu_source.h"
#include "core/roster_user.h"
#include "core/service/shift_requests.h"
#include "kit/navigator.h"
#include "kit/theme.h"
#include "sync/offline_store.h"
#include "till/session/till_session.h"
#include "till/ui/board/product_board.h"
#include "till/ui/board/product_grid.h"
#include "till/ui/screen/till_screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <vector>

using namespace velk;
using namespace velk::core;
using namespace velk::till;
using namespace velk::kit;

namespace {

constexpr int kProducts = 10'000;
constexpr int kLines = 200;
constexpr int kWarmUp = 5;
constexpr int kRounds = 40;
const QString kLocation = QStringLiteral("loc-center");

void sendKey(QObject *to, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &release);
}

void sendTap(QWidget *to, QPoint at)
{
    const QPointF local(at);
    const QPointF global(to->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(to, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(to, &release);
}

struct Timings
{
    const char *what;
    std::vector<double> ms;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installVelkTheme(app);
    bench::PairedDevice device(kLocation);
    if (!device.listening())
        return 1;
    const auto menu = bench::promotedMenu(kProducts, true);
    MenuSource::setProvider([menu] { return menu; });
    // The cashier has clocked in: the till takes the taps.
    velktest::await(ShiftRequests(ServiceClient(kLocation)).clockIn(QStringLiteral("u-cashier")));

    QElapsedTimer timer;
    bench::TimedWindow window;
    window.resize(1280, 800);
    double drawnMs = 0;
    window.drawn = [&timer, &drawnMs] {
        if (drawnMs == 0)
            drawnMs = bench::millisSince(timer);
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
    // 200 lines of products the board's first category does not show, so a
    // tap on a tile there makes a new line; the subtotal passes every gift's
    // threshold and the combos' products are among them.
    session.update([&] {
        for (int i = 0; i < kLines; ++i) {
            const MenuProduct &product = menu->products[i < 40 ? i : 1000 + i];
            if (product.categoryId == menu->categories.first().id)
                continue;
            OrderLineOptions options;
            options.qty = 1 + i % 3;
            session.active().lines.append(OrderLine(product, product.basePrice, options));
        }
        for (int i = 0; session.active().lines.size() < kLines; ++i) {
            const MenuProduct &product = menu->products[2000 + i];
            if (product.categoryId != menu->categories.first().id)
                session.active().lines.append(OrderLine(product, product.basePrice, {}));
        }
    });
    bench::waitFor([] { return false; }, 300); // first paint and the shift's answer
    if (session.personalShiftOpen() == false) {
        std::fprintf(stderr, "till_tap_frame: the cashier's shift is closed at the stand-in\n");
        return 1;
    }

    ProductGrid *grid = bench::shownChild<ProductGrid>(*till);
    auto *inc = bench::shownChild<QAbstractButton>(*till, QStringLiteral("line-inc"));
    auto *dec = bench::shownChild<QAbstractButton>(*till, QStringLiteral("line-dec"));
    if (!grid || !inc || !dec || grid->visibleRange().second <= 0) {
        std::fprintf(stderr, "till_tap_frame: the board or the line actions are not shown\n");
        return 1;
    }
    const int tiles = grid->visibleRange().second;
    std::printf(
        "menu: %d products, %lld promotions; order: %lld lines, %lld promotion lines; window 1280x800\n",
        kProducts, qlonglong(menu->promotions.size()), qlonglong(session.active().lines.size()),
        qlonglong(std::count_if(session.active().lines.begin(), session.active().lines.end(),
                                [](const OrderLine &line) { return line.promotionKind.has_value(); })));

    // Runs `tap`, timed until the window has drawn; the time, or the call's
    // own when nothing was drawn.
    const auto timed = [&](const std::function<void()> &tap) {
        bench::waitFor([] { return false; }, 1); // what an earlier step left
        drawnMs = 0;
        timer.start();
        tap();
        const double returned = bench::millisSince(timer);
        const double drawn = bench::TimedWindow::untilDrawn(drawnMs);
        return drawn < 0 ? returned : drawn;
    };
    const auto takeOff = [&](const QString &productId) {
        QList<OrderLine> lines;
        for (const OrderLine &line : session.active().lines) {
            if (line.product.id == productId)
                lines.append(line);
        }
        session.remove(lines);
        drawnMs = 0;
        bench::TimedWindow::untilDrawn(drawnMs);
    };

    Timings add{"tap on a product tile (a new line)", {}};
    Timings qty{"tap on + or - (the selected line)", {}};
    Timings scan{"scanner read (Enter to frame)", {}};
    Timings key{"keystroke in the search", {}};
    for (int round = 0; round < kWarmUp + kRounds; ++round) {
        const bool counted = round >= kWarmUp;
        const int position = round % tiles;
        const QRect tile = grid->tileRect(position);
        const QHash<QString, int> before = session.counts();
        const double added = timed([&] { sendTap(grid->viewport(), tile.center()); });
        QString tapped;
        for (const auto &[id, count] : session.counts().asKeyValueRange()) {
            if (count > before.value(id))
                tapped = id;
        }
        if (tapped.isEmpty()) {
            std::fprintf(stderr, "till_tap_frame: the tap on a tile added nothing\n");
            return 1;
        }
        takeOff(tapped);

        const QList<OrderLine> &lines = session.active().lines;
        const OrderLine *chosen = &lines[(round * 13) % lines.size()];
        for (qsizetype i = (round * 13) % lines.size(); chosen->promotionKind && i < lines.size(); ++i)
            chosen = &lines[i];
        session.toggleLine(chosen->id);
        drawnMs = 0;
        bench::TimedWindow::untilDrawn(drawnMs);
        const double up = timed([&] { inc->click(); });
        const double down = timed([&] { dec->click(); });

        const MenuProduct &scanned = menu->products[3000 + round];
        QWindow *handle = window.windowHandle();
        for (const QChar digit : *scanned.barcode)
            sendKey(handle, Qt::Key_0 + digit.digitValue(), QString(digit));
        const double read = timed([&] { sendKey(handle, Qt::Key_Return, QStringLiteral("\r")); });
        if (session.counts().value(scanned.id) == 0) {
            std::fprintf(stderr, "till_tap_frame: the scanner's read added no line\n");
            return 1;
        }
        takeOff(scanned.id);
        if (counted) {
            add.ms.push_back(added);
            qty.ms.push_back(up);
            qty.ms.push_back(down);
            scan.ms.push_back(read);
        }
    }

    // The search last: while its field has the focus the keys are typing,
    // not a scanner's.
    auto *opener = bench::shownChild<QAbstractButton>(*till, QStringLiteral("boardSearch"));
    if (opener)
        opener->click();
    QLineEdit *field = nullptr;
    bench::waitFor([&] { return (field = bench::shownChild<QLineEdit>(*till)) != nullptr; }, 2000);
    if (!field) {
        std::fprintf(stderr, "till_tap_frame: the search field did not open\n");
        return 1;
    }
    field->setFocus();
    const QString typed = QStringLiteral("номер 12");
    for (int round = 0; round < 1 + kRounds / 8; ++round) {
        for (int n = 1; n <= typed.size() * 2; ++n) {
            const bool erasing = n > typed.size();
            const double typedMs = timed([&] {
                sendKey(field, erasing ? Qt::Key_Backspace : Qt::Key_unknown,
                        erasing ? QString() : QString(typed[n - 1]));
            });
            if (round > 0)
                key.ms.push_back(typedMs);
        }
    }

    std::vector<double> all;
    for (const Timings *timings : {&add, &qty, &scan, &key}) {
        std::printf("%s: median %.3f ms, 95th percentile %.3f ms (%zu taps)\n", timings->what,
                    bench::median(timings->ms), bench::percentile95(timings->ms), timings->ms.size());
        all.insert(all.end(), timings->ms.begin(), timings->ms.end());
    }
    std::printf("tap to painted frame, all taps: median %.3f ms (budget <= 8 ms), 95th percentile %.3f ms "
                "(budget <= 16 ms)\n",
                bench::median(all), bench::percentile95(all));
    std::printf("till_tap_frame: %.3f ms (budget <= 16 ms)\n", bench::percentile95(all));
    sync::OfflineStore::instance().clear();
    return 0;
}
