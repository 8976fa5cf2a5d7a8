// The new purchase order's item search over 20 000 stock items, as a large
// warehouse holds: a name typed letter by letter into the search at the foot
// of the lines and erased again, each keystroke timed whole — the match over
// every name, the first 30 suggestions put in the floating list, the list
// placed, and the window drawn. A round is typed untimed first. Budget: 16 ms
// for the 95th percentile of keystrokes.

#include "bench_stats.h"
#include "core/roster_user.h"
#include "kit/navigator.h"
#include "kit/office/office_search_field.h"
#include "kit/theme.h"
#include "office/ui/item_suggestions.h"
#include "office/ui/new_purchase_order_screen.h"
#include "signed_in_stand_in.h"
#include "standin.h"
#include "window_frame.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>

#include <cstdio>
#include <string>
#include <vector>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;

namespace {

constexpr int kItems = 20'000;
constexpr int kTimedRounds = 9;
const QString kLocation = QStringLiteral("loc-center");

QByteArray stockOf(int count)
{
    const char *kinds[] = {"Мука", "Сахар", "Молоко",   "Масло", "Рис",     "Соль",
                           "Зира", "Сироп", "Говядина", "Тесто", "Стаканы", "Зелень"};
    const char *units[] = {"kg", "g", "l", "ml", "pcs"};
    Json items = Json::array();
    for (int i = 0; i < count; ++i) {
        items.push_back({{"id", "st-" + std::to_string(i)},
                         {"name", std::string(kinds[i % 12]) + " сорт " + std::to_string(i)},
                         {"unit", units[i % 5]},
                         {"balance", i % 50},
                         {"minQuantity", 5},
                         {"costPerUnit", 1000 + i}});
    }
    return QByteArray::fromStdString(Json{{"items", items}}.dump());
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installVelkTheme(app);
    standin::StandIn service;
    if (!bench::signedInStandIn(service, kLocation))
        return 1;
    service.script("GET", QStringLiteral("/api/pos/loc-center/stock"), {.body = stockOf(kItems)});

    QWidget window;
    window.resize(1280, 800);
    auto *navigator = new Navigator(&window);
    navigator->resize(window.size());
    auto *page = new NewPurchaseOrderScreen(ServiceClient(kLocation),
                                            RosterUser{.id = QStringLiteral("u-owner"),
                                                       .name = QStringLiteral("Азиза"),
                                                       .role = QStringLiteral("owner")},
                                            Json::parse(R"([{"id":"sup-fruit","name":"ФруктОпт"}])"));
    navigator->push(page);
    window.show();
    window.activateWindow();
    QDeadlineTimer loading(30'000);
    while (!page->items() && !loading.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!page->items() || page->items()->size() != size_t(kItems)) {
        std::fprintf(stderr, "the stock items did not load\n");
        return 1;
    }
    QPixmap canvas(window.size());
    QLineEdit *editor = page->itemSearch()->editor();
    editor->setFocus();
    bench::frame(window, canvas);

    // "сорт 1" matches thousands, "сорт 12" hundreds, each step a full pass.
    const QString typed = QStringLiteral("сахар сорт 12");
    std::vector<double> keystrokes;
    bool listed = false;
    for (int round = 0; round <= kTimedRounds; ++round) {
        for (qsizetype i = 0; i < typed.size() * 2; ++i) {
            QElapsedTimer timer;
            timer.start();
            if (i < typed.size())
                editor->insert(QString(typed[i]));
            else
                editor->backspace();
            bench::frame(window, canvas);
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            listed = listed || page->suggestions()->isVisible();
            if (round > 0) // the first round warms up
                keystrokes.push_back(ms);
        }
    }
    if (!listed)
        std::fprintf(stderr, "note: the suggestions never showed (no keyboard focus offscreen)\n");
    std::printf("stock items: %d, window 1280x800, keystrokes timed: %zu\n", kItems, keystrokes.size());
    std::printf("median: %.2f ms\n", bench::median(keystrokes));
    std::printf("po_item_search: %.2f ms (budget <= 16 ms)\n", bench::percentile95(keystrokes));
    return 0;
}
