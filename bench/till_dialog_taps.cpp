// Taps on the till's payment and product options dialogs as a cashier makes
// them, scripted: each tap goes through the button, the dialog's state moves,
// its widgets follow in place and Qt repaints what changed. Budgets per tap,
// median over the run, after a warm-up; the cost of drawing the whole dialog
// after a tap is shown beside it.

#include "bench_stats.h"
#include "core/menu/menu.h"
#include "core/menu/pricing_context.h"
#include "kit/theme.h"
#include "kit/till/chip.h"
#include "kit/till/keypad.h"
#include "kit/toggle_switch.h"
#include "till/ui/order/product_options_view.h"
#include "till/ui/payment/cash_amount.h"
#include "till/ui/payment/payment_panel_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::till;
using namespace velk::kit;

namespace {

constexpr int kTaps = 10'000;
constexpr int kWarmUp = 500;
constexpr int kWholeDialogTaps = 1'000;

// What a tap costs: the button's action, the state and the widgets it
// changes, the layout, then Qt's repaint of what was marked dirty, delivered
// at once instead of at the next frame. With `wholeDialog` the whole dialog
// is drawn again instead: the bound when every pixel would change.
struct Taps
{
    std::vector<double> inPlace;
    std::vector<double> wholeDialog;
};

Taps timeTaps(QWidget &view, const std::function<QAbstractButton *(int)> &tapAt)
{
    QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
    Taps taps;
    taps.inPlace.reserve(kTaps);
    QElapsedTimer timer;
    for (int i = -kWarmUp; i < kTaps + kWholeDialogTaps; ++i) {
        QAbstractButton *button = tapAt(i + kWarmUp);
        const bool whole = i >= kTaps;
        timer.start();
        button->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (whole) {
            frame.fill(Qt::transparent);
            view.render(&frame);
        } else {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        }
        const double ms = timer.nsecsElapsed() / 1e6;
        if (i >= 0)
            (whole ? taps.wholeDialog : taps.inPlace).push_back(ms);
    }
    return taps;
}

// A chip the cashier can see: in the scrolled body's view.
bool inView(const QWidget *chip)
{
    return !chip->visibleRegion().isEmpty();
}

Taps paymentTaps()
{
    auto menu = std::make_shared<Menu>();
    menu->serviceChargePercent = 12.5;
    menu->capabilities.tipsEnabled = true;
    menu->capabilities.roundTotals = true;
    PaymentPanelView view(QStringLiteral("сум"), 1'234'567, PaymentPanel::Terms::of(menu, std::nullopt, true),
                          {});
    view.resize(720, 760);
    view.show();
    QCoreApplication::processEvents();

    // Mostly keys, now and then a method, a tip, the service switch or a
    // quick-cash tile: every kind of tap the dialog answers in place.
    QList<QAbstractButton *> buttons;
    for (const QString &key : NumberEntry::keys())
        buttons.append(view.keypad()->key(key));
    const QList<QAbstractButton *> keys = buttons;
    QList<QAbstractButton *> others{view.methodChip(QStringLiteral("card_terminal")),
                                    view.methodChip(QStringLiteral("cash")), view.tipChip(10),
                                    view.tipChip(0), view.serviceSwitch()};
    QRandomGenerator random(32);
    return timeTaps(view, [&](int i) -> QAbstractButton * {
        if (i % 8 == 7)
            return others[random.bounded(int(others.size()))];
        if (i % 8 == 3) {
            const QList<CashAmount *> tiles = view.cashTiles();
            if (!tiles.isEmpty() && tiles.first()->isVisibleTo(&view))
                return tiles[random.bounded(int(tiles.size()))];
        }
        return keys[random.bounded(int(keys.size()))];
    });
}

Taps optionsTaps()
{
    MenuProduct product;
    product.id = QStringLiteral("big");
    product.name = NameMap::fromJson(Json{{"ru", "Конструктор"}});
    product.basePrice = 5'000'000;
    for (int v = 0; v < 4; ++v)
        product.variants.append({QStringLiteral("v%1").arg(v),
                                 NameMap::fromJson(Json{{"ru", "Размер " + std::to_string(v)}}),
                                 v * 100'000});
    for (int g = 0; g < 12; ++g) {
        ModifierGroup group{QStringLiteral("g%1").arg(g),
                            NameMap::fromJson(Json{{"ru", "Группа " + std::to_string(g)}}),
                            g % 3 == 0 ? 1 : 0,
                            g % 4 == 0 ? 1 : (g % 4 == 1 ? 0 : 5),
                            {}};
        for (int o = 0; o < 40; ++o)
            group.modifiers.append({QStringLiteral("o%1-%2").arg(g).arg(o),
                                    NameMap::fromJson(Json{{"ru", "Добавка " + std::to_string(o)}}),
                                    (o % 5 - 2) * 50'000});
        product.modifierGroups.append(group);
    }
    ProductOptionsView view(PricingContext::current, product, std::nullopt, {});
    view.resize(560, 760);
    view.show();
    QCoreApplication::processEvents();

    // The chips in view; a tap on a size now and then.
    QList<Chip *> shown;
    for (int g = 0; g < 12; ++g) {
        for (int o = 0; o < 40; ++o) {
            if (inView(view.optionChip(g, o)))
                shown.append(view.optionChip(g, o));
        }
    }
    QRandomGenerator random(32);
    return timeTaps(view, [&](int i) -> QAbstractButton * {
        if (i % 10 == 9)
            return view.variantChip(random.bounded(4));
        return shown[random.bounded(int(shown.size()))];
    });
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installVelkTheme(app);

    const Taps payment = paymentTaps();
    const Taps options = optionsTaps();
    std::printf("taps per dialog: %d after %d to warm up, then %d drawing the whole dialog\n", kTaps, kWarmUp,
                kWholeDialogTaps);
    std::printf("payment tap: median %.3f ms, p95 %.3f ms; drawing the whole dialog: median %.3f ms\n",
                bench::median(payment.inPlace), bench::percentile95(payment.inPlace),
                bench::median(payment.wholeDialog));
    std::printf("product options tap, 12 groups x 40 options: median %.3f ms, p95 %.3f ms; drawing the whole "
                "dialog: median %.3f ms\n",
                bench::median(options.inPlace), bench::percentile95(options.inPlace),
                bench::median(options.wholeDialog));
    std::printf("payment_tap: %.3f ms (budget <= 2 ms)\n", bench::median(payment.inPlace));
    std::printf("product_options_tap: %.3f ms (budget <= 4 ms)\n", bench::median(options.inPlace));
    return 0;
}
