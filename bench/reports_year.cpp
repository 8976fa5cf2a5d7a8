// The reports page on a year of a busy location: the stand-in, on a thread
// of its own, holds 200 000 paid receipts over 365 days (15 staff, four
// payment methods, the till and an aggregator, one receipt in ten
// discounted, tips and a promotion among them), computes the year's report
// document before any timing and answers the page with it. Measured in one
// run, over several loads of the page:
// - from the last byte of the answer reaching the client (its network
//   manager's finished signal) to the sales tab's first frame drawn, against
//   a bare ordered_json parse of the same bytes;
// - the UI thread's 16 ms timer, how late it ever came from the request to
//   that frame;
// - each tab's first frame after it is chosen;
// - the resident memory the document and the shown tab add, against the
//   size of the body.
// Each receipt sells two of 250 products in 12 categories (one in ten
// weighed); the year also holds 1 000 cancelled orders, 3 000 deleted items
// and 1 500 refunds, so the dynamics, categories, products, ABC, discounts
// (20 000 discounted checks) and cancellations tabs lay out a year's lists.
// The year also holds 730 cash shifts with their cash books (fillShifts),
// 400 stock items with 24 completed stocktakes of 100 lines each and 4 000
// attendance entries (fillStockAndTimesheet), for the stock and timesheet
// tabs, and the kitchen's ready marks on 250 dishes and 6 000 deliveries by
// 12 couriers (fillKitchenAndDelivery), for the kitchen and delivery tabs.

#include "bench_stats.h"
#include "proc_status.h"
#include "tick_watch.h"

#include "core/http/http.h"
#include "core/json.h"
#include "core/roster_user.h"
#include "i18n/reports_l.h"
#include "kit/navigator.h"
#include "kit/theme.h"
#include "office/reports/report_tabs.h"
#include "office/ui/reports_screen.h"
#include "report_operations.h"
#include "shift_books.h"
#include "standin.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QTabBar>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

constexpr int kReceipts = 200'000;
constexpr int kDays = 365;
constexpr int kStaff = 15;
constexpr int kRounds = 7;
constexpr int kProducts = 250;
constexpr int kCategories = 12;
constexpr int kCancellations = 1'000;
constexpr int kDeletions = 3'000;
constexpr int kRefunds = 1'500;
constexpr int kStockItems = 400;
constexpr int kStocktakes = 24;
constexpr int kStocktakeLines = 100;
constexpr int kAttendance = 4'000;
constexpr int kDishes = 250;
constexpr int kKitchenOrders = 5'000;
constexpr int kCouriers = 12;
constexpr int kDeliveries = 6'000;
const QString kLocation = QStringLiteral("loc-center");

QElapsedTimer g_clock;

// Nanoseconds on the run's clock when the marks were last met; -1 before.
struct Marks
{
    qint64 lastByte = -1; // the answer's last byte, as the client's network manager finished it
    qint64 tabShown = -1; // the page laid the tab out (its screen-log line)
    qint64 frame = -1;    // the window drawn after that
};
Marks g_marks;

QtMessageHandler g_previousHandler = nullptr;

// The page names the tab it lays out in the screen log: the frame drawn
// after that line is the tab's first.
void noteScreenLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QStringLiteral("reports: ")))
        g_marks.tabShown = g_clock.nsecsElapsed();
    else if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// The application with two marks: when the client's network manager hears an
// answer end, and when the window has drawn a frame after the tab was laid out.
class MarkingApplication : public QApplication
{
public:
    using QApplication::QApplication;
    QWidget *window = nullptr;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded && !receiver->property("benchWatched").toBool()) {
            if (auto *manager = qobject_cast<QNetworkAccessManager *>(receiver)) {
                manager->setProperty("benchWatched", true);
                QObject::connect(manager, &QNetworkAccessManager::finished, manager,
                                 [] { g_marks.lastByte = g_clock.nsecsElapsed(); });
            }
        }
        const bool painting = event->type() == QEvent::UpdateRequest && receiver == window;
        const bool handled = QApplication::notify(receiver, event);
        if (painting && g_marks.tabShown >= 0 && g_marks.frame < 0)
            g_marks.frame = g_clock.nsecsElapsed();
        return handled;
    }
};

void waitFor(const std::function<bool()> &met)
{
    QElapsedTimer limit;
    limit.start();
    while (!met() && limit.elapsed() < 120'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A year of receipts, the same on every run.
// Two cash shifts a day over the year, the evening one running past
// midnight: each with ten cash receipts over its hours, change put in, a
// collection, a payout from the till and a refund, counted, half of them
// recounted, and every tenth day closed.
void fillShifts(standin::StandIn &service, qint64 todayStartMs)
{
    standin::Json &shifts = service.state()["shifts"];
    standin::Json &orders = service.state()["orders"];
    standin::Json &closedDays = service.state()["closedDays"];
    const auto iso = [](qint64 ms) {
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
    };
    constexpr qint64 hour = 3600 * 1000LL;
    for (int day = 1; day <= kDays; ++day) {
        const qint64 dayStart = todayStartMs - qint64(day) * 24 * hour;
        for (int half = 0; half < 2; ++half) {
            const std::string id = "shift-y" + std::to_string(day) + "-" + std::to_string(half);
            const qint64 opened = dayStart + (half ? 16 : 8) * hour;
            const qint64 closed = opened + 9 * hour;
            standin::Json refunds = standin::Json::array();
            for (int i = 0; i < 10; ++i) {
                standin::Json order{
                    {"id", id + "-o" + std::to_string(i)},
                    {"number", day * 100 + half * 10 + i},
                    {"locationId", kLocation.toStdString()},
                    {"shiftId", id},
                    {"paid", true},
                    {"paidAt", iso(opened + i * 50 * 60 * 1000)},
                    {"payments", standin::Json::array({{{"method", "cash"}, {"amount", 2500000}}})}};
                if (i == 3)
                    order["refunds"] = standin::Json::array({{{"id", id + "-r"},
                                                              {"amount", 500000},
                                                              {"method", "cash"},
                                                              {"userId", "u-owner"},
                                                              {"shiftId", id},
                                                              {"at", iso(opened + 5 * hour)}}});
                orders.push_back(std::move(order));
            }
            const auto op = [&](const char *type, qint64 amount, qint64 at, bool payroll) {
                standin::Json row{{"id", id + type},     {"type", type},       {"amount", amount},
                                  {"userId", "u-owner"}, {"comment", "Касса"}, {"at", iso(at)}};
                if (payroll)
                    row["payrollEntryId"] = id + "-pay";
                return row;
            };
            standin::Json shift{
                {"id", id},
                {"locationId", kLocation.toStdString()},
                {"status", half ? "closed" : "accepted"},
                {"openedById", "u-cashier"},
                {"openedAt", iso(opened)},
                {"closedById", "u-cashier"},
                {"closedAt", iso(closed)},
                {"openingCash", 30000000},
                {"countedCash", 49350000},
                {"expectedCash", 49500000},
                {"cashOps", standin::Json::array({op("deposit", 10000000, opened + hour, false),
                                                  op("withdrawal", 15000000, opened + 6 * hour, false),
                                                  op("withdrawal", 1000000, opened + 7 * hour, true)})}};
            if (!half) {
                shift["recountedCash"] = 49500000;
                shift["acceptedAt"] = iso(closed + hour);
                shift["acceptedBy"] = "Азиза Каримова";
            }
            shifts.push_back(std::move(shift));
        }
        if (day % 10 == 0)
            closedDays.push_back({{"locationId", kLocation.toStdString()},
                                  {"businessDate", QDateTime::fromMSecsSinceEpoch(dayStart, Qt::UTC)
                                                       .addSecs(5 * 3600)
                                                       .date()
                                                       .toString(Qt::ISODate)
                                                       .toStdString()}});
    }
}

// Stock items in three units, each counted in one of two stocktakes a month
// (every fourth short, every fifth over), and the staff's attendance: eleven
// entries a day, the last of today still open.
void fillStockAndTimesheet(standin::StandIn &service, qint64 todayStartMs)
{
    const auto iso = [](qint64 ms) {
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
    };
    constexpr qint64 hour = 3600 * 1000LL;
    static const char *units[] = {"kg", "pcs", "ml", "g"};
    standin::Json items = standin::Json::array();
    for (int i = 0; i < kStockItems; ++i)
        items.push_back({{"id", "st-y" + std::to_string(i)},
                         {"name", QStringLiteral("Сырьё %1").arg(i + 1).toStdString()},
                         {"unit", units[i % 4]},
                         {"balance", 10 + i % 37 * 2.5},
                         {"minQuantity", 5},
                         {"costPerUnit", 50000 + i * 1000}});
    standin::Json counts = standin::Json::array();
    for (int c = 0; c < kStocktakes; ++c) {
        standin::Json frozen = standin::Json::array();
        standin::Json adjusted = standin::Json::object();
        for (int l = 0; l < kStocktakeLines; ++l) {
            const int i = (c * kStocktakeLines + l) % kStockItems;
            const double expected = 10 + l % 7;
            const double counted = expected + (l % 4 == 0 ? -0.5 : l % 5 == 0 ? 1 : 0);
            frozen.push_back({{"productId", items[i]["id"]},
                              {"name", items[i]["name"]},
                              {"unit", items[i]["unit"]},
                              {"costPerUnit", items[i]["costPerUnit"]},
                              {"expectedQuantity", expected},
                              {"countedQuantity", counted}});
            if (counted != expected)
                adjusted[items[i]["id"].get<std::string>()] = counted - expected;
        }
        counts.push_back({{"id", "sc-y" + std::to_string(c)},
                          {"status", "completed"},
                          {"startedByName", "Азиза Каримова"},
                          {"startedAt", iso(todayStartMs - qint64(kDays - c * 15) * 24 * hour + 8 * hour)},
                          {"frozen", std::move(frozen)},
                          {"adjusted", std::move(adjusted)}});
    }
    standin::Json &store = service.state()["store"][kLocation.toStdString()];
    store["stock"] = std::move(items);
    store["stockCounts"] = std::move(counts);
    standin::Json &attendance = service.state()["store"]["org"]["attendance"];
    attendance = standin::Json::array();
    for (int n = 0; n < kAttendance; ++n) {
        const int day = n / 11;
        const qint64 in = todayStartMs - qint64(day) * 24 * hour + (7 + n % 11) * hour;
        attendance.push_back(
            {{"id", "att-y" + std::to_string(n)},
             {"userId", "u-cashier"},
             {"locationId", kLocation.toStdString()},
             {"clockedInAt", iso(in)},
             {"clockedOutAt", n == 0 ? standin::Json() : standin::Json(iso(in + 8 * hour + 45 * 60000))}});
    }
}

// Orders of the year whose two dishes the kitchen marked ready 6 to 25
// minutes after they were sent, and deliveries taken every day and ridden
// by a dozen couriers, the last few of them still on the way.
void fillKitchenAndDelivery(standin::StandIn &service, qint64 todayStartMs)
{
    const auto iso = [](qint64 ms) {
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
    };
    constexpr qint64 minute = 60 * 1000LL;
    const std::string location = kLocation.toStdString();
    const auto dayStart = [todayStartMs](int n, int count) {
        return todayStartMs - qint64(kDays - n * kDays / count) * 24 * 60 * minute;
    };
    standin::Json &orders = service.state()["orders"];
    for (int n = 0; n < kKitchenOrders; ++n) {
        const qint64 sent = dayStart(n, kKitchenOrders) + (9 * 60 + n % 720) * minute;
        standin::Json lines = standin::Json::array();
        for (int k = 0; k < 2; ++k) {
            const int dish = (n * 2 + k) % kDishes;
            lines.push_back({{"id", "kl-y" + std::to_string(n) + "-" + std::to_string(k)},
                             {"name", QStringLiteral("Блюдо %1").arg(dish + 1).toStdString()},
                             {"quantity", 1 + n % 2},
                             {"firedAt", iso(sent)},
                             {"readyAt", iso(sent + (6 + (n + dish) % 20) * minute)}});
        }
        orders.push_back({{"id", "ko-y" + std::to_string(n)},
                          {"locationId", location},
                          {"status", "closed"},
                          {"createdAt", iso(sent)},
                          {"lines", std::move(lines)}});
    }
    standin::Json &staff = service.state()["staff"];
    for (int c = 0; c < kCouriers; ++c)
        staff.push_back({{"id", "u-courier-y" + std::to_string(c)},
                         {"name", QStringLiteral("Курьер %1").arg(c + 1).toStdString()},
                         {"role", "courier"}});
    for (int n = 0; n < kDeliveries; ++n) {
        const qint64 taken = dayStart(n, kDeliveries) + (10 * 60 + n % 660) * minute;
        const bool riding = n >= kDeliveries - 5;
        const qint64 onTheWay = taken + (12 + n % 15) * minute;
        standin::Json order{{"id", "do-y" + std::to_string(n)},
                            {"locationId", location},
                            {"status", riding ? "open" : "closed"},
                            {"delivery", {{"address", "Амира Темура, 15"}}},
                            {"deliveryStatus", riding ? "on_the_way" : "delivered"},
                            {"courierId", "u-courier-y" + std::to_string(n % kCouriers)},
                            {"receivedAt", iso(taken)},
                            {"onTheWayAt", iso(onTheWay)}};
        if (!riding)
            order["deliveredAt"] = iso(onTheWay + (15 + n % 30) * minute);
        orders.push_back(std::move(order));
    }
}

void fillYear(standin::StandIn &service, qint64 todayStartMs)
{
    static const char *first[] = {"Азиза",  "Тимур",  "Дильноза", "Сергей", "Нигора",
                                  "Азиз",   "Ольга",  "Бахтиёр",  "Мария",  "Жасур",
                                  "Камила", "Рустам", "Лола",     "Фарход", "Севара"};
    static const char *methods[] = {"cash", "card_terminal", "click", "payme"};
    QStringList staff;
    for (int i = 0; i < kStaff; ++i)
        staff.append(QString::fromUtf8(first[i]) + QStringLiteral(" %1").arg(i + 1));
    standin::ReportReceipts &receipts = service.reportReceipts();
    receipts.clear();
    for (int n = 0; n < kReceipts; ++n) {
        const int day = n % kDays;
        standin::ReportReceipt r;
        r.locationId = kLocation;
        r.closedAtMs = todayStartMs - qint64(kDays - day) * 24 * 3600 * 1000 +
                       qint64(8 * 60 + (n / kDays) % 840) * 60 * 1000;
        const qint64 subtotal = 1'500'000 + qint64(n * 7919 % 40) * 250'000;
        r.discount = n % 10 == 7 ? subtotal / 10 : 0;
        r.total = subtotal - r.discount;
        r.tips = n % 6 == 1 ? 100'000 : 0;
        r.guests = 1 + n % 4;
        r.staffName = staff[n % kStaff];
        if (n % 9 == 4) {
            r.channel = QStringLiteral("wolt");
            r.payments = {{QStringLiteral("wolt"), r.total}};
        } else {
            r.payments = {{QString::fromLatin1(methods[n % 4]), r.total}};
        }
        if (n % 25 == 0) {
            r.promotion = QStringLiteral("Завтрак: латте и круассан");
            r.promotionQuantity = 1;
            r.promotionRevenue = 4'000'000;
        }
        r.number = n + 1;
        r.subtotal = subtotal;
        for (int k = 0; k < 2; ++k) {
            const int product = (n * 7 + k * 113) % kProducts;
            standin::ReportSaleLine line;
            line.product = QStringLiteral("Товар %1").arg(product + 1);
            line.category = QStringLiteral("Категория %1").arg(product % kCategories + 1);
            if (product % 10 == 3) {
                line.weightUnit = QStringLiteral("kg");
                line.quantity = 0.25 + (n % 8) * 0.125;
            } else {
                line.quantity = 1 + n % 3;
            }
            line.revenue = subtotal / 2;
            line.cost = line.revenue * (20 + product % 33) / 100;
            r.lines.append(line);
        }
        receipts.add(std::move(r));
    }
    const auto lossAt = [&](int i, int count) {
        const int day = i * kDays / count;
        return todayStartMs - qint64(kDays - day) * 24 * 3600 * 1000 + qint64(9 * 60 + i % 700) * 60 * 1000;
    };
    for (int i = 0; i < kCancellations; ++i) {
        standin::ReportLoss loss;
        loss.kind = standin::ReportLoss::Kind::Cancellation;
        loss.locationId = kLocation;
        loss.atMs = lossAt(i, kCancellations);
        loss.number = 500'000 + i;
        loss.by = staff[i % kStaff];
        loss.amount = 2'000'000 + (i % 17) * 150'000;
        if (i % 3)
            loss.reason = QStringLiteral("Гость ушёл");
        receipts.addLoss(std::move(loss));
    }
    for (int i = 0; i < kDeletions; ++i) {
        standin::ReportLoss loss;
        loss.kind = standin::ReportLoss::Kind::Deletion;
        loss.locationId = kLocation;
        loss.atMs = lossAt(i, kDeletions);
        loss.number = 600'000 + i;
        loss.by = staff[i % kStaff];
        loss.product = QStringLiteral("Товар %1").arg(i % kProducts + 1);
        loss.quantity = 1 + i % 2;
        if (i % 11)
            loss.amount = 1'200'000;
        loss.afterKitchen = i % 4 == 0;
        if (i % 5)
            loss.reason = QStringLiteral("Ошибка кассира");
        receipts.addLoss(std::move(loss));
    }
    for (int i = 0; i < kRefunds; ++i) {
        standin::ReportLoss loss;
        loss.kind = standin::ReportLoss::Kind::Refund;
        loss.locationId = kLocation;
        loss.atMs = lossAt(i, kRefunds);
        if (i % 6)
            loss.number = 1 + i * 131;
        loss.by = staff[i % kStaff];
        loss.amount = 900'000 + (i % 9) * 100'000;
        loss.method = QString::fromLatin1(methods[i % 4]);
        if (i % 2)
            loss.reason = QStringLiteral("Брак");
        receipts.addLoss(std::move(loss));
    }
}

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    MarkingApplication app(argc, argv);
    installVelkTheme(app);
    QLoggingCategory::setFilterRules(QStringLiteral("velk.screen.info=true"));
    g_previousHandler = qInstallMessageHandler(noteScreenLog);
    g_clock.start();

    // The stand-in on its own thread: made, filled and asked there.
    QThread serving;
    serving.start();
    QObject onServing;
    onServing.moveToThread(&serving);
    standin::StandIn *service = nullptr;
    // Whichever way the run ends, the stand-in goes on its own thread and
    // the thread ends: a thread object destroyed while its thread still runs
    // takes the process down, and a failed run would say nothing else.
    const auto stopServing = qScopeGuard([&] {
        QMetaObject::invokeMethod(
            &onServing, [&service] { delete std::exchange(service, nullptr); }, Qt::BlockingQueuedConnection);
        serving.quit();
        serving.wait();
    });
    const QString reportsPath = QStringLiteral("/api/pos/%1/reports").arg(kLocation);
    QString base;
    QString token;
    QByteArray body;
    const QDate today = QDate::currentDate();
    QMetaObject::invokeMethod(
        &onServing,
        [&] {
            service = new standin::StandIn;
            if (!service->listen())
                return;
            base = service->baseUrl();
            token = service->issueToken(kLocation);
            const qint64 todayStart = today.startOfDay().toMSecsSinceEpoch();
            fillYear(*service, todayStart);
            fillShifts(*service, todayStart);
            fillStockAndTimesheet(*service, todayStart);
            fillKitchenAndDelivery(*service, todayStart);
            const qint64 from = today.addDays(-kDays).startOfDay().toMSecsSinceEpoch();
            const qint64 to = today.addDays(1).startOfDay().toMSecsSinceEpoch();
            standin::Json document = service->reportReceipts().document(*service, kLocation, from, to, true);
            standin::addShiftParts(*service, document, kLocation, from, to, true);
            standin::addOperationsParts(*service, document, kLocation, from, to, true);
            body = QByteArray::fromStdString(document.dump());
            // The first answer waits until the page stands without it, so
            // what the document and its tab add to memory shows apart.
            standin::Script answer;
            answer.body = body;
            answer.headers = {{"Content-Type", "application/json"}};
            standin::Script first = answer;
            first.held = true;
            first.times = 1;
            service->script("GET", reportsPath, first);
            service->script("GET", reportsPath, answer);
        },
        Qt::BlockingQueuedConnection);
    if (body.isEmpty()) {
        std::fprintf(stderr, "the stand-in could not listen\n");
        return 1;
    }
    velkHttp().identity().setBase(base);
    velkHttp().identity().setToken(token);

    QWidget window;
    window.resize(1280, 800);
    app.window = &window;
    auto *navigator = new kit::Navigator(&window);
    navigator->resize(window.size());
    navigator->push(new QWidget);
    window.show();
    QCoreApplication::processEvents();

    const RosterUser owner{.id = QStringLiteral("u-owner"),
                           .name = QStringLiteral("Азиза"),
                           .role = QStringLiteral("owner"),
                           .permissions = {QStringLiteral("reports.view")}};
    auto *screen = new ReportsScreen(ServiceClient(kLocation), owner);
    // Shown, the page asks by itself; it stands drawn without the document
    // once the stand-in holds its question (released before that, nothing
    // would be let go and the question held for good).
    navigator->push(screen);
    waitFor([screen] { return screen->isLoading(); });
    waitFor([&] {
        int asked = 0;
        QMetaObject::invokeMethod(
            &onServing, [&] { asked = service->count("GET", reportsPath); }, Qt::BlockingQueuedConnection);
        return asked > 0;
    });
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
#ifdef __GLIBC__
    // What filling the stand-in's year left freed but kept by the allocator
    // is the bench's, not the page's: handed back first, it is neither
    // counted in the page without the document nor given back on the page's
    // account later.
    malloc_trim(0);
#endif
    const std::optional<double> bareMb = bench::statusMiB(QCoreApplication::applicationPid(), "VmRSS");

    std::vector<double> parses, frames, lateness;
    std::optional<double> shownMb;
    bench::TickWatch ticks;
    for (int round = 0; round <= kRounds; ++round) {
        g_marks = {};
        ticks.start();
        if (round == 0)
            QMetaObject::invokeMethod(&onServing, [service] { service->releaseHeld(); });
        else
            screen->load();
        waitFor([] { return g_marks.frame >= 0; });
        const double late = ticks.stop();
        if (g_marks.frame < 0 || g_marks.lastByte < 0) {
            std::fprintf(stderr, "the sales tab was not drawn\n");
            return 1;
        }
        // Read before the bare parse below: the reference's own tree is not
        // the page's.
        if (round == 0)
            shownMb = bench::statusMiB(QCoreApplication::applicationPid(), "VmRSS");
        // The reference parses on a warm allocator (a first parse takes the
        // memory from the system); the memory its trees took is handed back
        // after it, so that the page, which hands back what its read freed,
        // never pays for handing back the bench's trees.
        (void)Json::parse(body.constData(), body.constData() + body.size());
        double parseMs = 0;
        {
            QElapsedTimer parse;
            parse.start();
            const Json bare = Json::parse(body.constData(), body.constData() + body.size());
            parseMs = ms(parse.nsecsElapsed());
            if (!bare.is_object())
                return 1;
        }
#ifdef __GLIBC__
        malloc_trim(0);
#endif
        if (round == 0) // the first round warms the caches; only its memory counts
            continue;
        parses.push_back(parseMs);
        frames.push_back(ms(g_marks.frame - g_marks.lastByte));
        lateness.push_back(late);
    }

    // Each tab chosen in turn, then the sales tab again: its first frame.
    std::vector<std::pair<QString, double>> tabs;
    for (int index = 1; index <= ReportTabs::kCount; ++index) {
        const int tab = index % ReportTabs::kCount;
        g_marks = {};
        const qint64 chosen = g_clock.nsecsElapsed();
        screen->tabBar()->setCurrentIndex(tab);
        waitFor([] { return g_marks.frame >= 0; });
        tabs.emplace_back(ReportTabs::title(tab, i18n::reportsL()), ms(g_marks.frame - chosen));
    }

    const double parse = bench::median(parses);
    const double frame = bench::median(frames);
    const double bodyMb = double(body.size()) / (1024.0 * 1024.0);
    std::printf("receipts: %d over %d days, body %lld bytes, window 1280x800, %d rounds\n", kReceipts, kDays,
                qlonglong(body.size()), kRounds);
    std::printf("bare ordered_json parse: median %.3f ms; last byte to the sales tab's first frame: median "
                "%.3f ms\n",
                parse, frame);
    if (screen->document())
        std::printf("the page holds the document packed in %lld bytes\n",
                    qlonglong(screen->document()->packedSize()));
    for (const auto &[title, taken] : tabs)
        std::printf("reports_year_tab %s: %.2f ms (budget <= 100 ms)\n", qPrintable(title), taken);
    std::printf("16 ms timer lateness: median %.2f ms over the rounds\n", bench::median(lateness));
    std::printf("reports_year_timer_late: %.2f ms (budget <= 50 ms)\n",
                *std::max_element(lateness.begin(), lateness.end()));
    if (bareMb && shownMb)
        std::printf("reports_year_memory: %.2f MB above the page without it (budget <= %.2f MB, 4x the "
                    "body)\n",
                    *shownMb - *bareMb, 4 * bodyMb);
    std::printf("reports_year: ratio %.2f (target <= 1.3)\n", frame / parse);

    return 0;
}
