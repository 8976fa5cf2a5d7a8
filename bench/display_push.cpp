// The till republishes its order after every change and every keystroke of
// the payment dialog; the guests' display is sent a message only when the
// screenful changed. Republishing an unchanged 200-line order (modifiers on
// half the lines, promotions on a tenth) costs a build, an encoding and a
// comparison, against one bare encoding of the same snapshot.
//
// The display window is this program started again as the window (what the
// window facility starts), so the service has a real window to compare for.

#include "bench_stats.h"

#include "await.h"

#include "core/menu/menu_product.h"
#include "core/order_model.h"
#include "displays/build_display_snapshot.h"
#include "displays/customer_display.h"
#include "platform/prefs.h"
#include "platform/window_channel_client.h"
#include "platform/window_facility.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace velk;
using namespace velk::core;
using namespace velk::displays;
using namespace velk::platform;

namespace {

constexpr int kLines = 200;
constexpr int kRounds = 400;

TillOrder bigOrder()
{
    TillOrder order(1, QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));
    for (int i = 0; i < kLines; ++i) {
        const std::string n = std::to_string(i);
        const MenuProduct product =
            MenuProduct::fromJson({{"id", "p-" + n},
                                   {"categoryId", "c"},
                                   {"name", {{"ru", "Блюдо номер " + n}, {"en", "Dish " + n}}},
                                   {"basePrice", 1'200'000 + i * 100}});
        OrderLineOptions options;
        options.qty = 1 + i % 3;
        if (i % 2 == 0) {
            for (int m = 0; m < 2; ++m) {
                ModifierOption option;
                option.id = QStringLiteral("m-%1-%2").arg(i).arg(m);
                option.name = NameMap::fromJson(Json{{"ru", "Добавка " + std::to_string(m)}});
                option.priceDelta = 50'000;
                options.modifiers.append(option);
            }
        }
        if (i % 10 == 0) {
            options.promotionId = QStringLiteral("promo");
            options.promotionName = QStringLiteral("Счастливый час");
            options.priceOverride = 900'000;
        }
        order.lines.append(OrderLine(product, product.basePrice, options));
    }
    return order;
}

// This program as the display window: serves the display's channel, answers everything.
int runAsWindow(const QString &id)
{
    WindowChannelClient client(id);
    QObject::connect(&client, &WindowChannelClient::ownerGone, qApp, &QCoreApplication::quit);
    QTimer::singleShot(0, &client, [&client] {
        [](WindowChannelClient &client) -> QCoro::Task<> {
            const QString channel = QString::fromLatin1(CustomerDisplay::kScreenChannel);
            const ChannelHandler handler = [](QString, Json) -> QCoro::Task<Json> { co_return Json(); };
            co_await client.registerChannel(channel, handler);
        }(client);
    });
    return qApp->exec();
}

} // namespace

int main(int argc, char **argv)
{
    // No display needed: the window started from here draws nothing measured.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() == 3 && arguments.at(0) == u"multi_window")
        return runAsWindow(arguments.at(1));

    QTemporaryDir dir;
    Prefs prefs(dir.filePath(QStringLiteral("prefs.sqlite")));
    Prefs::setInstance(&prefs);
    CustomerDisplaySettings{.enabled = true}.save();

    WindowFacility windows;
    windows.setProgram(QCoreApplication::applicationFilePath());
    CustomerDisplay display(windows, [] { return std::shared_ptr<const Menu>(); });
    velktest::runToEnd([&]() -> QCoro::Task<> { co_await display.start(); });
    if (!display.isOpen()) {
        std::fprintf(stderr, "display_push: the display window did not open\n");
        return 1;
    }

    const TillOrder order = bigOrder();
    const QString currency = QStringLiteral("UZS");
    const QString language = QStringLiteral("ru");
    display.showOrder(order, currency, std::nullopt, language); // the one that is sent
    const CustomerDisplaySnapshot snapshot =
        buildDisplaySnapshot(order, currency, language, std::nullopt, {}, false, nullptr);

    std::vector<double> republish;
    std::vector<double> encode;
    qsizetype sink = 0;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        display.showOrder(order, currency, std::nullopt, language);
        republish.push_back(bench::millisSince(timer));
        timer.restart();
        sink += snapshot.toText().size();
        encode.push_back(bench::millisSince(timer));
    }
    const double ratio = bench::median(republish) / bench::median(encode);
    std::printf("republish median %.3f ms, bare encode median %.3f ms (%lld)\n", bench::median(republish),
                bench::median(encode), static_cast<long long>(sink));
    std::printf("display_push: ratio %.2f (target <= 1.5)\n", ratio);
    Prefs::setInstance(nullptr);
    return 0;
}
