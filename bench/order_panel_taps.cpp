// Taps on a long order: a 200-line order over a menu with 20 combos and 10
// gifts. A tap that adds a new line and a tap that merges into a line
// already there each run the till's state update (the promotion engine
// included), update the order panel in place and paint it offscreen, as the
// wide till does on every tap; each is held to one 60 Hz frame.

#include "bench_stats.h"
#include "core/menu/menu.h"
#include "core/menu/menu_source.h"
#include "kit/theme.h"
#include "promoted_menu.h"
#include "sync/offline_store.h"
#include "till/order/order_panel_view.h"
#include "till/session/till_session.h"
#include "till/ui/order/order_panel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <cstdio>
#include <vector>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::till;
using namespace velk::kit;

namespace {

constexpr int kProducts = 300;
constexpr int kLines = 200;
constexpr int kTaps = 60;
constexpr int kWarmUp = 10;

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installVelkTheme(app);
    const auto menu = bench::promotedMenu(kProducts);
    MenuSource::setProvider([menu] { return menu; });

    TillSession session(TillContext{OfflineStore::instance(), [menu] { return menu; }},
                        ServiceClient(QStringLiteral("loc-bench")),
                        RosterUser{.id = QStringLiteral("u-bench")});
    OrderPanel panel({});
    panel.resize(440, 900);
    panel.show();
    QImage frame(panel.size(), QImage::Format_ARGB32_Premultiplied);
    // What the wide till does after every update: the view, the panel in
    // place, the layout it asked for, and one paint.
    const auto show = [&] {
        const OrderPanelView::Inputs inputs{.order = &session.active(),
                                            .currency = menu->currency,
                                            .cashierName = QStringLiteral("Кассир"),
                                            .selectedLine = session.selectedLine(),
                                            .currentGuest = session.currentGuest(),
                                            .currentCourse = session.currentCourse(),
                                            .language = QStringLiteral("ru")};
        panel.setData(OrderPanelView::of(inputs), session.active(), menu->promotions, *menu,
                      QStringLiteral("ru"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        frame.fill(Qt::transparent);
        panel.render(&frame);
    };
    QObject::connect(&session, &TillSession::changed, &panel, show);

    // 200 lines, products that the combos and gifts work on among them.
    session.update([&] {
        for (int i = 0; i < kLines; ++i) {
            OrderLineOptions options;
            options.qty = 1 + i % 3;
            options.course = i % 5 == 0 ? std::optional(2) : std::nullopt;
            session.active().lines.append(
                OrderLine(menu->products[(i * 7) % 250], menu->products[(i * 7) % 250].basePrice, options));
        }
    });
    QCoreApplication::processEvents();

    std::vector<double> addMs, mergeMs;
    QElapsedTimer timer;
    for (int tap = 0; tap < kWarmUp + kTaps; ++tap) {
        // A product not on the order: a new line, taken off again untimed.
        const MenuProduct &fresh = menu->products[250 + tap % 50];
        const OrderLine line = session.makeLine(fresh);
        timer.start();
        session.add(line);
        const double added = timer.nsecsElapsed() / 1e6;
        session.remove({line});
        QCoreApplication::processEvents();

        // A product already on the order: its line takes one more.
        const MenuProduct &known = menu->products[(tap * 7) % 250];
        timer.start();
        session.add(session.makeLine(known));
        const double merged = timer.nsecsElapsed() / 1e6;
        QCoreApplication::processEvents();
        if (tap >= kWarmUp) {
            addMs.push_back(added);
            mergeMs.push_back(merged);
        }
    }

    std::printf("order: %lld lines, menu: %d products, %lld promotions, taps: %d\n",
                qlonglong(session.active().lines.size()), kProducts, qlonglong(menu->promotions.size()),
                kTaps);
    std::printf("tap adding a line: median %.3f ms, p95 %.3f ms\n", bench::median(addMs),
                bench::percentile95(addMs));
    std::printf("tap merging into a line: median %.3f ms, p95 %.3f ms\n", bench::median(mergeMs),
                bench::percentile95(mergeMs));
    std::printf("order_panel_merge_tap: %.3f ms (budget <= 16 ms)\n", bench::median(mergeMs));
    std::printf("order_panel_add_tap: %.3f ms (budget <= 16 ms)\n", bench::median(addMs));
    return 0;
}
