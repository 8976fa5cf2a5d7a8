// Gallery entries of the cash flow and the dashboard over the stand-in: the
// cash flow wide and narrow, with and without the drawer, with no days, a
// negative net, a custom period, no access and a failure; the dashboard on
// a desktop, a tablet and a phone, empty, with 15 hourly bars, with twelve
// items running low, and without access.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "kit/navigator.h"
#include "office/ui/cash_flow_screen.h"
#include "office/ui/dashboard_screen.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

const QString kFiguresLocation = QStringLiteral("loc-center");

// The permission list is empty on purpose of the data: the role and the "office" access type are
// all this user brings. It is the default user of both open functions.
RosterUser figuresOwner()
{
    return {.id = QStringLiteral("u-owner"),
            .name = QStringLiteral("Азиза Каримова"),
            .role = QStringLiteral("owner"),
            .permissions = {},
            .accessTypes = {QStringLiteral("office")}};
}

// The user of the no-access entries: a till worker with one payment permission and no "office"
// access type.
RosterUser figuresCashier()
{
    return {.id = QStringLiteral("u-cashier"),
            .name = QStringLiteral("Тимур Юсупов"),
            .role = QStringLiteral("cashier"),
            .permissions = {QStringLiteral("order.pay")},
            .accessTypes = {QStringLiteral("till")}};
}

// Order matters here: the service listens before its base URL is read, the answer is scripted
// before a page can ask for it, and the identity has its base and token before the store starts
// and syncs through it. Both waits block until the store is done, so the page opens over a filled
// store.
standin::StandIn *serveFigures(gallery::Stage &stage, const QString &path, int status, QByteArray body)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    if (status != 200 || !body.isEmpty())
        service->script("GET", QStringLiteral("/api/pos/loc-center/") + path,
                        {.status = status, .body = std::move(body)});
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kFiguresLocation));
    QCoro::waitFor(sync::OfflineStore::instance().start(kFiguresLocation));
    QCoro::waitFor(sync::OfflineStore::instance().sync());
    return service;
}

// A week of a café: three methods (an aggregator among them), a day with a
// loss, cash put in and taken out.
QByteArray cashWeek(bool anyCash, bool negative)
{
    // The days are joined as text while the totals are summed beside them, so the totals row
    // agrees with the day rows for either value of the flags.
    QByteArray days;
    const char *keys[] = {"2026-12-11", "2026-12-12", "2026-12-13", "2026-12-14",
                          "2026-12-15", "2026-12-16", "2026-12-17"};
    qint64 running = 0;
    qint64 income = 0, refunds = 0, expenses = 0, net = 0, cash = 0, card = 0, wolt = 0, movement = 0;
    for (int i = 0; i < 7; ++i) {
        // Cash grows by 9,000,000 a day, from 120,000,000 on the first day to 174,000,000 on the
        // seventh, which makes 1,029,000,000 for the week.
        const qint64 c = 120000000 + i * 9000000;
        // The third day has no card takings at all, so one cell of the card column is zero amid
        // filled ones.
        const qint64 k = i == 2 ? 0 : 85000000 + i * 4000000;
        // The third method sells only on days 0, 3 and 6, which gives it a total of 72,000,000.
        const qint64 w = i % 3 == 0 ? 24000000 : 0;
        const qint64 r = i == 4 ? 6500000 : 0;
        // The second day takes 129,000,000 + 89,000,000 = 218,000,000. With the smaller expense
        // its net is -82,000,000, with the larger one -682,000,000.
        const qint64 e = i == 1 ? (negative ? 900000000 : 300000000) : 0;
        const qint64 in = c + k + w;
        const qint64 n = in - r - e;
        const qint64 dep = i == 0 ? 50000000 : 0;
        const qint64 wd = i == 5 ? 200000000 : 0;
        // Only cash moves the drawer: card and aggregator money and the expenses stay out of it,
        // and the refund counts as paid in cash. The first day gives 120,000,000 + 50,000,000 =
        // 170,000,000; the sixth gives 165,000,000 - 200,000,000 = -35,000,000, so the running
        // figure drops there once.
        const qint64 mv = c - r + dep - wd;
        running += mv;
        if (!days.isEmpty())
            days += ',';
        // Each arg() fills the lowest marker still left, so the calls must keep the order of the
        // numbers. A marker used twice gets the same value: %2 is both the cash method and cashIn,
        // %6 both the refunds and the cash refunds.
        days += QStringLiteral(R"({"day":"%1","byMethod":{"cash":%2,"card_terminal":%3,"wolt":%4},)"
                               R"("income":%5,"refunds":%6,"expenses":%7,"net":%8,"cashIn":%2,)"
                               R"("cashRefunds":%6,"deposits":%9,"withdrawals":%10,"drawerMovement":%11,)"
                               R"("drawerRunning":%12})")
                    .arg(QString::fromLatin1(keys[i]))
                    .arg(c)
                    .arg(k)
                    .arg(w)
                    .arg(in)
                    .arg(r)
                    .arg(e)
                    .arg(n)
                    .arg(dep)
                    .arg(wd)
                    .arg(mv)
                    .arg(running)
                    .toUtf8();
        income += in;
        refunds += r;
        expenses += e;
        net += n;
        cash += c;
        card += k;
        wolt += w;
        movement += mv;
    }
    // Deposits and withdrawals are written into the totals as literals and must match the amounts
    // set for the first and the sixth day in the loop; the period label must likewise match the
    // day keys. The drawer movement then comes to 1,029,000,000 - 6,500,000 + 50,000,000 -
    // 200,000,000 = 872,500,000. The anyCash argument changes only the flag at the end: the cash
    // figures stay in the body either way.
    return QStringLiteral(
               R"({"periodLabel":"11.12.2026 – 17.12.2026, 7 дн.",)"
               R"("methods":[{"key":"cash","label":"Наличные"},{"key":"card_terminal","label":"Карта"},)"
               R"({"key":"wolt","label":"Wolt"}],"days":[)")
               .toUtf8() +
           days +
           QStringLiteral(
               R"(],"totals":{"income":%1,"refunds":%2,"expenses":%3,"net":%4,)"
               R"("byMethod":{"cash":%5,"card_terminal":%6,"wolt":%7},"cashIn":%5,"cashRefunds":%2,)"
               R"("deposits":50000000,"withdrawals":200000000,"drawerMovement":%8},"anyCash":%9})")
               .arg(income)
               .arg(refunds)
               .arg(expenses)
               .arg(net)
               .arg(cash)
               .arg(card)
               .arg(wolt)
               .arg(movement)
               .arg(anyCash ? QStringLiteral("true") : QStringLiteral("false"))
               .toUtf8();
}

CashFlowScreen *openCashFlow(gallery::Stage &stage, int status, QByteArray body,
                             RosterUser user = figuresOwner())
{
    serveFigures(stage, QStringLiteral("cash-flow"), status, std::move(body));
    auto *page = new CashFlowScreen(ServiceClient(kFiguresLocation), std::move(user));
    stage.navigator->push(page);
    // Both conditions are needed before the picture is taken: the page has left its loading state
    // and no request is still running.
    gallery::waitUntil([page] { return page->showing() != u"loading" && !page->isLoading(); });
    return page;
}

// A day of a café on the dashboard: every card filled.
QByteArray dashboardDay(int hours, int lowItems)
{
    QByteArray buckets;
    for (int i = 0; i < hours; ++i) {
        const int hour = 8 + i;
        // The sixth bar, hour 13, is fixed as the tallest. The others step through i * 37 % 11,
        // which scatters them between 40,000,000 and 160,000,000: i = 1 gives 4 and so 88,000,000,
        // i = 8 gives 10 and so 160,000,000. Twelve hours run from 8 to 19, fifteen from 8 to 22.
        const qint64 amount = i == 5 ? 186000000 : qint64(40000000 + (i * 37 % 11) * 12000000);
        buckets +=
            (i ? "," : "") + QStringLiteral(R"({"label":"%1","amount":%2})").arg(hour).arg(amount).toUtf8();
    }
    QByteArray low;
    const char *names[] = {
        "Сахар",          "Масло хлопковое", "Зелень",      "Молоко 3,2%",     "Сироп ванильный",
        "Стаканы 300 мл", "Мука пшеничная",  "Рис девзира", "Тесто для самсы", "Зира",
        "Соль",           "Говядина"};
    // The quantity stays below the minimum for any index: 0 against 5 for the first item, 8.25
    // against 16 for the twelfth. After twelve items the names repeat. A name is put in before the
    // later markers are filled, so a percent sign in it must not be followed by a digit, or the
    // next arg() would take it for a marker.
    for (int i = 0; i < lowItems; ++i)
        low += (i ? "," : "") + QStringLiteral(R"({"name":"%1","qty":%2,"unit":"кг","min":%3})")
                                    .arg(QString::fromUtf8(names[i % 12]))
                                    .arg(i * 0.75)
                                    .arg(5 + i)
                                    .toUtf8();
    // The fixed figures agree with one another and should be changed together: the payments add up
    // to the revenue of 1,845,600,000, as do the two employees, whose 88 + 54 checks make 142, and
    // 1,845,600,000 / 142 gives the average check of 12,997,183. The hours argument changes the
    // bars only, not the revenue.
    return R"({"periodLabel":"17.12.2026","kpis":{"revenue":{"now":1845600000,"prev":1710000000},)"
           R"("checks":{"now":142,"prev":150},"avgCheck":{"now":12997183,"prev":11400000},)"
           R"("discounts":{"now":46200000,"prev":38000000},"cancelled":{"now":2,"prev":5}},)"
           R"("buckets":[)" +
           buckets +
           R"(],"byHour":true,"payments":[{"method":"cash","label":"Наличные","amount":1020000000},)"
           R"({"method":"card_terminal","label":"Карта","amount":705600000},)"
           R"({"method":"wolt","label":"Wolt","amount":120000000}],"paymentsTotal":1845600000,)"
           R"("categories":[{"name":"Горячие напитки","revenue":620000000},{"name":"Кухня","revenue":560000000},)"
           R"({"name":"Выпечка","revenue":279000000}],"categoriesTotal":1459000000,)"
           R"("topProducts":[{"name":"Латте","qty":150,"revenue":420000000},)"
           R"({"name":"Плов","qty":80,"revenue":280000000},{"name":"Сыр гауда","qty":2.325,"revenue":279000000},)"
           R"({"name":"Чай зелёный","qty":98,"revenue":200000000}],)"
           R"("employees":[{"name":"Тимур Юсупов","checks":88,"revenue":1120000000},)"
           R"({"name":"Азиза Каримова","checks":54,"revenue":725600000}],"lowStock":[)" +
           low + "]}";
}

DashboardScreen *openDashboard(gallery::Stage &stage, int status, QByteArray body,
                               RosterUser user = figuresOwner(), QSize size = {})
{
    // A default QSize is invalid and keeps the stage's own size. The window is resized before the
    // page exists, so the page is laid out at its final width from the start.
    if (size.isValid())
        stage.window->resize(size);
    serveFigures(stage, QStringLiteral("dashboard"), status, std::move(body));
    auto *page = new DashboardScreen(ServiceClient(kFiguresLocation), std::move(user));
    stage.navigator->push(page);
    gallery::waitUntil([page] { return page->showing() != u"loading" && !page->isLoading(); });
    return page;
}

} // namespace

VELK_GALLERY_ENTRY("cash-flow", "wide",
                   [](gallery::Stage &stage) { openCashFlow(stage, 200, cashWeek(true, false)); });
VELK_GALLERY_ENTRY("cash-flow", "narrow", [](gallery::Stage &stage) {
    // Only the width changes, and before the page opens; the height stays the stage's.
    stage.window->resize(420, stage.size.height());
    openCashFlow(stage, 200, cashWeek(true, false));
});
VELK_GALLERY_ENTRY("cash-flow", "no-drawer",
                   [](gallery::Stage &stage) { openCashFlow(stage, 200, cashWeek(false, false)); });
VELK_GALLERY_ENTRY("cash-flow", "narrow-no-drawer", [](gallery::Stage &stage) {
    stage.window->resize(420, stage.size.height());
    openCashFlow(stage, 200, cashWeek(false, false));
});
// The cash flag is on while days, methods and totals are empty, so the page has to cope with
// totals that lack their keys.
VELK_GALLERY_ENTRY("cash-flow", "no-days", [](gallery::Stage &stage) {
    openCashFlow(stage, 200,
                 R"({"periodLabel":"17.12.2026","methods":[],"days":[],"totals":{},"anyCash":true})");
});
VELK_GALLERY_ENTRY("cash-flow", "negative-net",
                   [](gallery::Stage &stage) { openCashFlow(stage, 200, cashWeek(true, true)); });
VELK_GALLERY_ENTRY("cash-flow", "no-access",
                   [](gallery::Stage &stage) { openCashFlow(stage, 200, {}, figuresCashier()); });
VELK_GALLERY_ENTRY("cash-flow", "error", [](gallery::Stage &stage) { openCashFlow(stage, 502, {}); });
VELK_GALLERY_ENTRY("cash-flow", "custom", [](gallery::Stage &stage) {
    CashFlowScreen *page = openCashFlow(stage, 200, cashWeek(true, false));
    // The range covers the same seven days as the keys in cashWeek(). The second wait is for the
    // loading that the new range sets off, as openCashFlow() has waited only for the first one.
    page->chooseRange({QDate(2026, 12, 11), QDate(2026, 12, 17)});
    gallery::waitUntil([page] { return !page->isLoading(); });
});

VELK_GALLERY_ENTRY("dashboard", "desktop", [](gallery::Stage &stage) {
    openDashboard(stage, 200, dashboardDay(12, 3), figuresOwner(), QSize(1280, 1000));
});
VELK_GALLERY_ENTRY("dashboard", "tablet", [](gallery::Stage &stage) {
    openDashboard(stage, 200, dashboardDay(12, 3), figuresOwner(), QSize(900, 1000));
});
VELK_GALLERY_ENTRY("dashboard", "phone", [](gallery::Stage &stage) {
    openDashboard(stage, 200, dashboardDay(12, 3), figuresOwner(), QSize(420, 900));
});
// The body "{}" is not empty as bytes, so it is scripted and the page gets an object without any
// keys, unlike the {} of the no-access entry.
VELK_GALLERY_ENTRY("dashboard", "empty", [](gallery::Stage &stage) { openDashboard(stage, 200, "{}"); });
VELK_GALLERY_ENTRY("dashboard", "hours-15", [](gallery::Stage &stage) {
    openDashboard(stage, 200, dashboardDay(15, 3), figuresOwner(), QSize(1280, 1000));
});
// Twelve items use each name once; the window is 100 pixels taller than in the desktop entry.
VELK_GALLERY_ENTRY("dashboard", "low-stock-12", [](gallery::Stage &stage) {
    openDashboard(stage, 200, dashboardDay(12, 12), figuresOwner(), QSize(1280, 1100));
});
VELK_GALLERY_ENTRY("dashboard", "no-access",
                   [](gallery::Stage &stage) { openDashboard(stage, 200, {}, figuresCashier()); });
