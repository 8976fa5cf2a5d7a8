// Gallery entries of the reports page over the stand-in: loading, no access,
// a refusal, a dimmed reload, the sales tab with and without the extended
// part and without a previous period, and a picked range; the dynamics,
// categories (closed and one open), products, ABC, discounts and
// cancellations tabs, each also from an older server and with nothing; the
// shifts with their chooser and keypad, the cash collection and the cash
// book; the kitchen over its norms, deliveries with couriers and without,
// the stock with every part, P&L at a loss and with a service charge, and
// the timesheet with an open entry.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "i18n/reports_l.h"
#include "kit/navigator.h"
#include "kit/till/entry_dialogs.h"
#include "office/ui/reports/report_rows_panel.h"
#include "office/ui/reports/report_tab_view.h"
#include "office/ui/reports_screen.h"
#include "platform/clock.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMouseEvent>
#include <QPointer>

#include <qcoro/qcorotask.h>

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

const QString kReportsLocation = QStringLiteral("loc-center");
// Repeats the location of kReportsLocation; if the two differ, the scripted answers no longer
// match what the page asks for.
const QString kReportsPath = QStringLiteral("/api/pos/loc-center/reports");

// The permissions are the one part that varies between entries: reports.view opens the page, a
// list without it gives the no-access state, and shift.accept is added for the shifts.
RosterUser owner(QStringList permissions)
{
    return {.id = QStringLiteral("u-owner"),
            .name = QStringLiteral("Азиза Каримова"),
            .role = QStringLiteral("owner"),
            .permissions = std::move(permissions),
            .accessTypes = {QStringLiteral("office")}};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser owner()
{
    return owner({QStringLiteral("reports.view")});
}

// A day of a café: every part of the sales tab.
QByteArray salesOfADay(bool extended, bool previous)
{
    // The figures agree with each other, so a changed one needs its partners changed too. The
    // payment methods add up to 1845600000, as do the channels' gross and the employees' revenue;
    // 128 + 14 and 88 + 54 both make 142 orders; 1845600000 / 142 gives the average check
    // 12997183. The net of the second channel is 240000000 less 20 %, which is 192000000.
    QByteArray body =
        R"({"sales":{"revenue":1845600000,"orderCount":142,"averageCheck":12997183,)"
        R"("byPaymentMethod":[{"method":"cash","amount":1020000000},)"
        R"({"method":"card_terminal","amount":705600000},{"method":"payme","amount":120000000}],)"
        R"("byChannel":[{"channel":"pos","gross":1605600000,"net":1605600000,"orders":128,)"
        R"("commissionPercent":0},{"channel":"wolt","label":"Wolt","gross":240000000,)"
        R"("net":192000000,"orders":14,"commissionPercent":20}],)"
        R"("byEmployee":[{"name":"Тимур Юсупов","revenue":1120000000,"orders":88,)"
        R"("tips":4500000,"commission":22400000},{"name":"Азиза Каримова",)"
        R"("revenue":725600000,"orders":54,"tips":0,"commission":0}],)"
        R"("promotions":[{"name":"Завтрак: латте и круассан","revenue":160000000,"quantity":40}]})";
    // The text is assembled in pieces that are not valid JSON alone: this one leaves the overview
    // and the extended object open for the pieces after it. Without extended, the previous flag
    // has no effect.
    if (extended) {
        body += R"(,"extended":{"overview":{"current":{"revenue":1845600000,"orders":142,)"
                R"("averageCheck":12997183,"guests":236,"perGuest":7820339,"discounts":46200000})";
        // Gives the comparison every direction: revenue rises from 1710000000 to 1845600000,
        // orders fall from 150 to 142, and guests stay at 236.
        if (previous)
            body += R"(,"previous":{"revenue":1710000000,"orders":150,"averageCheck":11400000,)"
                    R"("guests":236,"perGuest":7245763,"discounts":38000000})";
        // Closes the overview whether or not a previous period was added, then the extended
        // object. Only one of the two employees of the sales part is listed here, so the other has
        // no extended figures.
        body += R"(},"employees":[{"name":"Тимур Юсупов","averageCheck":12727273,"guests":140,)"
                R"("discounts":31000000}]})";
    }
    // Closes the outermost object, which the first piece opened.
    return body + "}";
}

// With settle on, returns once the page has left its loading state, whether it shows figures, a
// refusal or no access. Callers whose request never ends pass false and do their own waiting. The
// tab is the page's index, 0 being the sales.
ReportsScreen *openReports(gallery::Stage &stage, const std::function<void(standin::StandIn &)> &prepare = {},
                           RosterUser user = owner(), bool settle = true, int tab = 0)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    if (prepare)
        prepare(*service);
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kReportsLocation));
    // The store is started and then synced before the page is built, each step run to its end.
    // Both come after prepare and the identity, so they talk to this entry's service; in the
    // offline entry it is already down by then.
    QCoro::waitFor(sync::OfflineStore::instance().start(kReportsLocation));
    QCoro::waitFor(sync::OfflineStore::instance().sync());
    auto *page = new ReportsScreen(ServiceClient(kReportsLocation), std::move(user), tab);
    stage.navigator->push(page);
    // A hanging request would never fulfil this condition.
    if (settle)
        gallery::waitUntil([page] { return page->showing() != u"loading" && !page->isLoading(); });
    return page;
}

// Takes the body by value and moves it on, so a caller can hand over a temporary or its own copy.
void serve(standin::StandIn &service, QByteArray body)
{
    service.script("GET", kReportsPath, {.body = std::move(body)});
}

// The extended part of a day of the café for the tabs after the sales tab.
QByteArray extendedDay(const QByteArray &inner)
{
    // Takes members without surrounding braces: "categories":[] becomes
    // {"sales":{},"extended":{"categories":[]}}. Data that belongs beside the sales, such as the
    // products, must not go through here.
    return R"({"sales":{},"extended":{)" + inner + "}}";
}

// Holds the uneven cases of the hour bars: hours missing in between (11, 14), a tie at the top (12
// and 13 at 186000000), an hour with an order but no revenue (15) and one with neither (21). The
// three days are a Monday to Wednesday and repeat the figures of those weekdays.
const QByteArray kTrends =
    R"("byHour":[{"hour":8,"revenue":42000000,"orders":6},{"hour":9,"revenue":118000000,"orders":14},)"
    R"({"hour":10,"revenue":96000000,"orders":11},{"hour":12,"revenue":186000000,"orders":19},)"
    R"({"hour":13,"revenue":186000000,"orders":17},{"hour":15,"revenue":0,"orders":1},)"
    R"({"hour":18,"revenue":152000000,"orders":15},{"hour":21,"revenue":0,"orders":0},)"
    R"({"hour":23,"revenue":24000000,"orders":2}],)"
    R"("byWeekday":[{"label":"Понедельник","revenue":310000000,"orders":31},)"
    R"({"label":"Вторник","revenue":280000000,"orders":29},{"label":"Среда","revenue":295000000,"orders":30},)"
    R"({"label":"Четверг","revenue":330000000,"orders":33},{"label":"Пятница","revenue":455000000,"orders":41},)"
    R"({"label":"Суббота","revenue":520000000,"orders":47},{"label":"Воскресенье","revenue":390000000,"orders":36}],)"
    R"("byDay":[{"date":"2026-12-07","revenue":310000000,"orders":31},)"
    R"({"date":"2026-12-08","revenue":280000000,"orders":29},{"date":"2026-12-09","revenue":295000000,"orders":30}])";

// Orders without revenue: the three orders appear by hour (2 + 1), by weekday and by day, while
// every revenue is 0. The largest bar is therefore 0 as well, the case where scaling bars to the
// largest value has nothing to divide by.
const QByteArray kZeroTrends =
    R"("byHour":[{"hour":9,"revenue":0,"orders":2},{"hour":10,"revenue":0,"orders":1}],)"
    R"("byWeekday":[{"label":"Понедельник","revenue":0,"orders":3}],)"
    R"("byDay":[{"date":"2026-12-07","revenue":0,"orders":3}])";

// Each category is the sum of its products where they are counted in pieces: the kitchen's
// 280000000 + 180000000 + 100000000 make 560000000, their costs 266000000, hence a food cost of
// 47.5 and a margin of 294000000. Two dishes sit at exactly 45, next to the 50 and 47.5 above it.
// The last category has a fractional quantity and a product sold by weight. The kitchen must stay
// second, since categories-open clicks by index.
const QByteArray kCategories =
    R"("categories":[{"name":"Горячие напитки","revenue":620000000,"share":42.5,"quantity":248,)"
    R"("foodCost":28.4,"margin":443920000,"products":[)"
    R"({"name":"Латте","revenue":420000000,"quantity":150,"cost":105000000,"foodCost":25},)"
    R"({"name":"Чай зелёный","revenue":200000000,"quantity":98,"cost":71080000,"foodCost":35.5}]},)"
    R"({"name":"Кухня","revenue":560000000,"share":38.4,"quantity":160,"foodCost":47.5,)"
    R"("margin":294000000,"products":[)"
    R"({"name":"Плов","revenue":280000000,"quantity":80,"cost":140000000,"foodCost":50},)"
    R"({"name":"Лагман","revenue":180000000,"quantity":56,"cost":81000000,"foodCost":45},)"
    R"({"name":"Шашлык из баранины","revenue":100000000,"quantity":24,"cost":45000000,"foodCost":45}]},)"
    R"({"name":"Развесные","revenue":279000000,"share":19.1,"quantity":4.75,"foodCost":45,)"
    R"("margin":153450000,"products":[)"
    R"({"name":"Сыр гауда","revenue":279000000,"quantity":2.325,"weightUnit":"kg","cost":125550000,"foodCost":45}]}])";

// Serves both the products and the ABC tab, so it carries all four classes. Quantities come in
// pieces, kilograms and grams, and one product by the gram has no marginPercent. The margin is
// revenue less cost: 420000000 - 105000000 = 315000000, or 75 %.
const QByteArray kProducts =
    R"("products":[{"name":"Латте","revenue":420000000,"quantity":150,"cost":105000000,)"
    R"("margin":315000000,"marginPercent":75,"class":"star","classLabel":"Звёзды"},)"
    R"({"name":"Плов","revenue":280000000,"quantity":80,"cost":140000000,"margin":140000000,)"
    R"("marginPercent":50,"class":"plowhorse","classLabel":"Рабочие лошадки"},)"
    R"({"name":"Сыр гауда","revenue":279000000,"quantity":2.325,"weightUnit":"kg","cost":125550000,)"
    R"("margin":153450000,"marginPercent":55,"class":"puzzle","classLabel":"Загадки"},)"
    R"({"name":"Чай зелёный","revenue":200000000,"quantity":98,"cost":71080000,"margin":128920000,)"
    R"("marginPercent":64.5,"class":"star","classLabel":"Звёзды"},)"
    R"({"name":"Шашлык из баранины","revenue":100000000,"quantity":24,"cost":45000000,)"
    R"("margin":55000000,"marginPercent":55,"class":"puzzle","classLabel":"Загадки"},)"
    R"({"name":"Оливки","revenue":9000000,"quantity":600,"weightUnit":"g","cost":5000000,)"
    R"("margin":4000000,"class":"dog","classLabel":"Собаки"},)"
    R"({"name":"Вода 0,5 л","revenue":5000000,"quantity":10,"cost":3000000,"margin":2000000,)"
    R"("marginPercent":40,"class":"dog","classLabel":"Собаки"}])";

// The checks add up to their employees and these to the total: 8955000 + 22045000 = 31000000,
// 11200000 + 4000000 = 15200000, together 46200000, the same discounts as in the sales overview.
// The percentages include the neighbours 19.9 and 20.
const QByteArray kDiscounts =
    R"("discounts":{"total":46200000,"byEmployee":[{"name":"Тимур Юсупов","discounts":31000000},)"
    R"({"name":"Азиза Каримова","discounts":15200000}],"checks":[)"
    R"({"number":118,"employee":"Азиза Каримова","discount":11200000,"subtotal":56000000,"percent":20,)"
    R"("at":"2026-12-13T06:40:00Z"},)"
    R"({"number":124,"employee":"Тимур Юсупов","discount":8955000,"subtotal":45000000,"percent":19.9,)"
    R"("at":"2026-12-13T08:05:00Z"},)"
    R"({"number":131,"employee":"Тимур Юсупов","discount":22045000,"subtotal":220450000,"percent":10,)"
    R"("at":"2026-12-13T12:30:00Z"},)"
    R"({"number":140,"employee":"Азиза Каримова","discount":4000000,"subtotal":8000000,"percent":50,)"
    R"("at":"2026-12-13T15:10:00Z"}]})";

// The totals are the sums of their lists: 46000000 + 28000000 cancelled, 18000000 + 5000000
// refunded. The deletions have no total of their own here. Optional members are left out on
// purpose of coverage: a cancellation without a reason, a deletion without number and amount, a
// refund without number and reason.
const QByteArray kLosses =
    R"("losses":{"cancelledTotal":74000000,"refundedTotal":23000000,"cancellations":[)"
    R"({"number":57,"by":"Тимур Юсупов","total":46000000,"at":"2026-12-13T07:40:00Z","reason":"Гость ушёл"},)"
    R"({"number":63,"by":"Азиза Каримова","total":28000000,"at":"2026-12-13T11:05:00Z"}],)"
    R"("deletions":[{"product":"Плов","quantity":2,"amount":70000000,"at":"2026-12-13T08:10:00Z",)"
    R"("number":71,"by":"Тимур Юсупов","afterKitchen":true},)"
    R"({"product":"Сыр гауда","quantity":0.25,"weightUnit":"kg","amount":30000000,)"
    R"("at":"2026-12-13T09:00:00Z","number":72,"by":"Азиза Каримова","reason":"Ошибка кассира"},)"
    R"({"product":"Латте","quantity":1,"at":"2026-12-13T09:30:00Z","by":"Тимур Юсупов"}],)"
    R"("refunds":[{"number":88,"by":"Азиза Каримова","amount":18000000,"at":"2026-12-13T13:20:00Z",)"
    R"("method":"card_terminal","reason":"Брак"},)"
    R"({"by":"Тимур Юсупов","amount":5000000,"at":"2026-12-13T14:45:00Z","method":"cash"}]})";

// A tab of the page laid out of a document the stand-in serves.
void showTab(gallery::Stage &stage, int tab, QByteArray body)
{
    // The capture by reference holds because prepare runs inside openReports, while body is still
    // alive, and runs once, so moving out of it is fine.
    openReports(
        stage, [&body](standin::StandIn &service) { serve(service, std::move(body)); }, owner(), true, tab);
}

// Each tab from an older server and with nothing in its lists.
void registerTabStates(const char *name, int tab, QByteArray empty)
{
    // This document has neither an extended part nor products, so it stands for an older server on
    // every tab registered here.
    gallery::registerEntry("reports", (QByteArray(name) + "-older-server").constData(),
                           [tab](gallery::Stage &stage) { showTab(stage, tab, R"({"sales":{}})"); });
    // Tab and document are captured by value, since the entry runs after registerTabStates has
    // returned.
    gallery::registerEntry("reports", (QByteArray(name) + "-empty").constData(),
                           [tab, empty](gallery::Stage &stage) { showTab(stage, tab, empty); });
}

} // namespace

// Passes settle as false because the answer never comes, then gives the page a fixed time to draw
// its loading state.
VELK_GALLERY_ENTRY("reports", "loading", [](gallery::Stage &stage) {
    openReports(
        stage, [](standin::StandIn &service) { service.script("GET", kReportsPath, {.hang = true}); },
        owner(), false);
    gallery::waitUntil([] { return false; }, 300);
});

// Nothing is scripted: the state comes from the user, whose list lacks reports.view.
VELK_GALLERY_ENTRY("reports", "no-access", [](gallery::Stage &stage) {
    openReports(stage, {}, owner({QStringLiteral("stock.manage")}));
});

// A 403 with a message of its own, unlike the offline entry, where the service gives no such
// answer.
VELK_GALLERY_ENTRY("reports", "refused", [](gallery::Stage &stage) {
    openReports(stage, [](standin::StandIn &service) {
        service.script("GET", kReportsPath, {.status = 403, .body = R"({"message":"Отчёты точки закрыты"})"});
    });
});

VELK_GALLERY_ENTRY("reports", "offline", [](gallery::Stage &stage) {
    openReports(stage, [](standin::StandIn &service) { service.setDown(true); });
});

VELK_GALLERY_ENTRY("reports", "reloading", [](gallery::Stage &stage) {
    // Keeps hold of the service that openReports creates, so that it can be scripted again after
    // the first load.
    standin::StandIn *held = nullptr;
    auto *page = openReports(stage, [&held](standin::StandIn &service) {
        held = &service;
        // Limited to one use, so the first load gets its figures and the second request meets the
        // answer scripted below.
        service.script("GET", kReportsPath, {.body = salesOfADay(true, true), .times = 1});
    });
    // Set only after openReports has settled; any earlier and the first load could hang, leaving
    // no figures to dim.
    held->script("GET", kReportsPath, {.hang = true});
    page->load();
    // Waiting for isLoading() to end would be pointless here, since the reload is meant to stay
    // unfinished.
    gallery::waitUntil([] { return false; }, 300);
});

VELK_GALLERY_ENTRY("reports", "sales", [](gallery::Stage &stage) {
    openReports(stage, [](standin::StandIn &service) { serve(service, salesOfADay(true, true)); });
});

VELK_GALLERY_ENTRY("reports", "sales-older-server", [](gallery::Stage &stage) {
    openReports(stage, [](standin::StandIn &service) { serve(service, salesOfADay(false, false)); });
});

// Differs from the sales entry in the previous period alone; the extended part is still there.
VELK_GALLERY_ENTRY("reports", "sales-no-previous", [](gallery::Stage &stage) {
    openReports(stage, [](standin::StandIn &service) { serve(service, salesOfADay(true, false)); });
});

VELK_GALLERY_ENTRY("reports", "picked-range", [](gallery::Stage &stage) {
    auto *page =
        openReports(stage, [](standin::StandIn &service) { serve(service, salesOfADay(true, true)); });
    // Starts a second load for 1 to 5 December 2026. The scripted body does not depend on the
    // days, so the range shown changes and the figures do not.
    page->chooseDays({QDate(2026, 12, 1), QDate(2026, 12, 5)});
    gallery::waitUntil([page] { return !page->isLoading(); });
});

VELK_GALLERY_ENTRY("reports", "trends",
                   [](gallery::Stage &stage) { showTab(stage, 1, extendedDay(kTrends)); });

VELK_GALLERY_ENTRY("reports", "trends-zero-bars",
                   [](gallery::Stage &stage) { showTab(stage, 1, extendedDay(kZeroTrends)); });

VELK_GALLERY_ENTRY("reports", "categories",
                   [](gallery::Stage &stage) { showTab(stage, 2, extendedDay(kCategories)); });

// The kitchen opened: its food cost and its plov's above 45 %.
VELK_GALLERY_ENTRY("reports", "categories-open", [](gallery::Stage &stage) {
    showTab(stage, 2, extendedDay(kCategories));
    // Lets the page lay itself out first, as the click below is aimed at a row's rectangle.
    gallery::waitUntil([] { return false; }, 100);
    // Searches the whole window, so each rows panel found gets the same click.
    for (ReportRowsPanel *panel : stage.window->findChildren<ReportRowsPanel *>()) {
        // Counted from zero, row 1 is the second category of kCategories, the kitchen.
        const QPointF at = panel->rowRect(1).center();
        // Both halves are sent, as a real click consists of a press and a release.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // The left button is the cause of both events, but the set of buttons still held is
            // empty by the time of the release, as Qt reports it.
            QMouseEvent event(type, at, panel->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            // sendEvent delivers before it returns, so the event may live on the stack.
            QCoreApplication::sendEvent(panel, &event);
        }
    }
    // Time for the opened category to be laid out and drawn before the picture is taken.
    gallery::waitUntil([] { return false; }, 300);
});

// The products sit beside the sales, not in the extended part, so the document is put together
// here without extendedDay.
VELK_GALLERY_ENTRY("reports", "products",
                   [](gallery::Stage &stage) { showTab(stage, 3, R"({"sales":{},)" + kProducts + "}"); });

// The same document as the products entry, read by another tab.
VELK_GALLERY_ENTRY("reports", "abc",
                   [](gallery::Stage &stage) { showTab(stage, 4, R"({"sales":{},)" + kProducts + "}"); });

VELK_GALLERY_ENTRY("reports", "discounts",
                   [](gallery::Stage &stage) { showTab(stage, 5, extendedDay(kDiscounts)); });

VELK_GALLERY_ENTRY("reports", "losses",
                   [](gallery::Stage &stage) { showTab(stage, 6, extendedDay(kLosses)); });

namespace {

// The variable exists for its initializer: the registrations run while the program's static
// objects are set up, before any entry is looked up by name. The 0 carries no meaning.
const int kTabStates = [] {
    // Not literally empty lists: one hour without orders or revenue, and a single weekday with the
    // smallest amounts, which the tab should cope with as well.
    registerTabStates("trends", 1,
                      extendedDay(R"("byHour":[{"hour":9,"revenue":0,"orders":0}],)"
                                  R"("byWeekday":[{"label":"Понедельник","revenue":1,"orders":1}])"));
    registerTabStates("categories", 2, extendedDay(R"("categories":[])"));
    // An empty list beside the sales, where this tab and the ABC tab find their products; wrapped
    // by extendedDay it would be in the wrong place.
    registerTabStates("products", 3, R"({"sales":{},"products":[]})");
    registerTabStates("abc", 4, R"({"sales":{},"products":[]})");
    // Has an employee with a discount of 0, so the list of employees has a row although nothing
    // was discounted.
    registerTabStates("discounts", 5,
                      extendedDay(R"("discounts":{"total":0,"checks":[],)"
                                  R"("byEmployee":[{"name":"Тимур Юсупов","discounts":0}]})"));
    registerTabStates("losses", 6,
                      extendedDay(R"("losses":{"cancelledTotal":0,"refundedTotal":0,"cancellations":[],)"
                                  R"("deletions":[],"refunds":[]})"));
    return 0;
}();

} // namespace

namespace {

// Indexes into the page's tabs, handed to the ReportsScreen constructor. They have to follow the
// page's own order: a tab inserted there shifts these, the group further down and the plain
// numbers 1 to 6 used above.
constexpr int kShiftsTab = 11;
constexpr int kCashCollectionTab = 12;
constexpr int kCashBookTab = 13;

// Shifts of a week in every state of their value: short, over, balanced,
// not counted, still open; one accepted whose day is closed.
const QByteArray kShifts =
    R"({"sales":{},"closedDays":["2026-12-09"],"shifts":[)"
    R"({"id":31,"openedAt":"2026-12-07T04:00:00Z","closedAt":"2026-12-07T18:10:00Z","expectedCash":152000,)"
    R"("closingCash":150000,"orders":48,"openedBy":"Тимур Юсупов"},)"
    R"({"id":32,"openedAt":"2026-12-08T04:00:00Z","closedAt":"2026-12-08T18:05:00Z","expectedCash":68500000,)"
    R"("closingCash":68700000,"orders":61,"openedBy":"Тимур Юсупов"},)"
    R"({"id":33,"openedAt":"2026-12-09T04:00:00Z","closedAt":"2026-12-09T18:20:00Z","expectedCash":70100000,)"
    R"("closingCash":70100000,"orders":57,"openedBy":"Нигора Саидова","acceptedAt":"2026-12-10T05:00:00Z",)"
    R"("acceptedBy":"Азиза Каримова"},)"
    R"({"id":34,"openedAt":"2026-12-10T04:00:00Z","closedAt":"2026-12-10T17:55:00Z","expectedCash":null,)"
    R"("closingCash":null,"orders":12},)"
    R"({"id":35,"openedAt":"2026-12-11T04:00:00Z","closedAt":null,"expectedCash":null,"closingCash":null,)"
    R"("orders":9,"openedBy":"Тимур Юсупов"}]})";

// Three drawers: an open shift with a cashier, one without a cashier's name, and a location with
// no shift, whose cash is null and not 0.
const QByteArray kCashCollection =
    R"({"sales":{},"cashCollection":[)"
    R"({"locationName":"Велк Центр","cashInDrawer":84250000,"shiftId":"shift-7",)"
    R"("openedAt":"2026-12-11T04:00:00Z","cashierName":"Тимур Юсупов"},)"
    R"({"locationName":"Велк Парк","cashInDrawer":12000000,"shiftId":"shift-8","openedAt":"2026-12-11T05:30:00Z"},)"
    R"({"locationName":"Велк Аэропорт","cashInDrawer":null}]})";

// An evening shift that ran past midnight, counted short and recounted, and
// the shift open now.
const QByteArray kCashBook =
    R"({"sales":{},"cashBook":{"totals":{"income":132500000,"outcome":33000000,"net":99500000},"shifts":[)"
    R"({"openedAt":"2026-12-09T16:00:00Z","closedAt":"2026-12-10T01:40:00Z","openedBy":"Тимур Юсупов",)"
    R"("opening":30000000,"closing":49500000,"counted":49350000,"closedBy":"Тимур Юсупов",)"
    R"("discrepancy":-150000,"recounted":49500000,"recountedBy":"Азиза Каримова","recountDiscrepancy":0,)"
    R"("lines":[{"at":"2026-12-09T17:05:00Z","type":"deposit","income":10000000,"by":"Азиза Каримова",)"
    R"("note":"Размен","balance":40000000},)"
    R"({"at":"2026-12-09T18:50:00Z","from":"2026-12-09T18:02:00Z","type":"sales","income":42500000,"count":7,)"
    R"("balance":82500000},)"
    R"({"at":"2026-12-09T19:30:00Z","type":"refund","outcome":2500000,"by":"Тимур Юсупов","orderNumber":57,)"
    R"("balance":80000000},)"
    R"({"at":"2026-12-09T21:00:00Z","type":"payroll","outcome":15500000,"by":"Азиза Каримова",)"
    R"("note":"Зарплата: Тимур Юсупов","balance":64500000},)"
    R"({"at":"2026-12-10T01:15:00Z","type":"withdrawal","outcome":15000000,"by":"Азиза Каримова",)"
    R"("note":"Инкассация","balance":49500000}]},)"
    R"({"openedAt":"2026-12-11T04:00:00Z","closedAt":null,"openedBy":"Нигора Саидова","opening":49500000,)"
    R"("closing":89500000,"counted":null,"recounted":null,"lines":[)"
    R"({"at":"2026-12-11T05:00:00Z","from":"2026-12-11T05:00:00Z","type":"sales","income":40000000,"count":1,)"
    R"("balance":89500000}]}]}})";

// Adds shift.accept to the right to view, for the actions on a shift.
RosterUser accepter()
{
    return owner({QStringLiteral("reports.view"), QStringLiteral("shift.accept")});
}

// Returns the settled page, so the chooser and the keypad can be opened over shifts that are
// already loaded.
ReportsScreen *showShifts(gallery::Stage &stage)
{
    return openReports(
        stage, [](standin::StandIn &service) { serve(service, kShifts); }, accepter(), true, kShiftsTab);
}

} // namespace

VELK_GALLERY_ENTRY("reports", "shifts", [](gallery::Stage &stage) { showShifts(stage); });

// The chooser of a closed shift that is neither accepted nor of a closed day.
VELK_GALLERY_ENTRY("reports", "shifts-chooser", [](gallery::Stage &stage) {
    ReportsScreen *page = showShifts(stage);
    // The first shift, id 31: closed, without acceptedAt, and opened on 7 December while
    // closedDays names only the 9th. It was counted at 150000 against 152000 expected, 2000 short.
    // Reordering kShifts changes which shift the chooser is for.
    page->shiftActions(page->document()->tree({{"shifts"}, {}}).at("shifts").at(0));
    gallery::waitUntil([] { return false; }, 400);
});

VELK_GALLERY_ENTRY("reports", "shifts-keypad", [](gallery::Stage &stage) {
    ReportsScreen *page = showShifts(stage);
    // Opens the keypad directly with the recount prompt instead of going through the chooser.
    kit::pickNumber(page, i18n::reportsL().recountPrompt);
    gallery::waitUntil([] { return false; }, 400);
});

VELK_GALLERY_ENTRY("reports", "cash-collection",
                   [](gallery::Stage &stage) { showTab(stage, kCashCollectionTab, kCashCollection); });

VELK_GALLERY_ENTRY("reports", "cash-book",
                   [](gallery::Stage &stage) { showTab(stage, kCashBookTab, kCashBook); });

// Registered by hand, as the cash book is not among the tabs that registerTabStates covers.
VELK_GALLERY_ENTRY("reports", "cash-book-older-server",
                   [](gallery::Stage &stage) { showTab(stage, kCashBookTab, R"({"sales":{}})"); });

namespace {

// The rest of the tab indexes; together with the groups above they cover 1 to 14.
constexpr int kStockTab = 7;
constexpr int kKitchenTab = 8;
constexpr int kDeliveryTab = 9;
constexpr int kPnlTab = 10;
constexpr int kTimesheetTab = 14;

// Plov and lagman over their norms, samsa within, water without one.
const QByteArray kKitchen =
    R"("kitchen":[{"name":"Плов","count":25,"averageMinutes":14,"norm":12,"overNormPercent":17},)"
    R"({"name":"Лагман","count":18,"averageMinutes":16.5,"norm":12,"overNormPercent":38},)"
    R"({"name":"Самса","count":40,"averageMinutes":4,"norm":5,"overNormPercent":0},)"
    R"({"name":"Латте","count":62,"averageMinutes":3}])";

// The couriers add up to the totals: 8 + 4 + 0 delivered, 2 active, 14 in all. The last one has
// delivered nothing and so has no average times, which is different from averages of 0.
const QByteArray kDelivery =
    R"("delivery":{"total":14,"delivered":12,"active":2,"byCourier":[)"
    R"({"name":"Рустам Курбанов","delivered":8,"active":2,"averageDispatchMinutes":12,)"
    R"("averageTransitMinutes":25},)"
    R"({"name":"Жасур Алиев","delivered":4,"active":0,"averageDispatchMinutes":9,"averageTransitMinutes":31},)"
    R"({"name":"Олим Ташев","delivered":0,"active":0}]})";

// Purchases, write-offs, a stocktake short of flour and over on sugar, and
// the ledger with salt below zero.
const QByteArray kStock =
    R"("stock":{"purchases":[{"supplier":"ФруктОпт","amount":120000000,"documents":2},)"
    R"({"supplier":"Молочный двор","amount":28800000,"documents":1}],)"
    R"("writeoffs":[{"reason":"Порча","cost":4500000,"count":3},{"reason":"Бой посуды","cost":900000,"count":1}],)"
    R"("inventories":[{"at":"2026-12-10T04:30:00Z","by":"Азиза Каримова","shortage":-975000,"surplus":308642,)"
    R"("lines":[{"name":"Мука пшеничная","unit":"kg","expected":44,"counted":42.5,"diff":-1.5,"value":-975000},)"
    R"({"name":"Сахар","unit":"kg","expected":8,"counted":8.25,"diff":0.25,"value":308642},)"
    R"({"name":"Стаканы 300 мл","unit":"pcs","expected":480,"counted":480,"diff":0,"value":0}]}],)"
    R"("ledger":[{"id":"st-flour","name":"Мука пшеничная","unit":"kg","opening":44,"supply":98.5,)"
    R"("production":0,"sales":-12.3,"returns":0,"consumed":-3,"writeoff":0,"adjust":-1.5,"other":0,)"
    R"("closing":125.7,"closingValue":81705000},)"
    R"({"id":"st-milk","name":"Молоко 3,2%","unit":"ml","opening":12000,"supply":24000,"production":0,)"
    R"("sales":-18400,"returns":400,"consumed":0,"writeoff":-1000,"adjust":0,"other":0,"closing":17000,)"
    R"("closingValue":20400000},)"
    R"({"id":"st-salt","name":"Соль","unit":"g","opening":200,"supply":0,"production":0,"sales":-450,)"
    R"("returns":0,"consumed":0,"writeoff":0,"adjust":0,"other":0,"closing":-250,"closingValue":-12500},)"
    R"({"name":"Стаканы 300 мл","unit":"pcs","opening":480,"supply":0,"production":0,"sales":0,"returns":0,)"
    R"("consumed":0,"writeoff":0,"adjust":0,"other":0,"closing":480,"closingValue":21600000}]})";

// Works backwards from the net profit to the expenses, so that gross profit plus service charge
// less expenses gives net. A net of 356800000 with a charge of 2500000 gives expenses of
// 826900000; a net of -21000000 without one gives 1202200000. The charge is inserted as raw JSON,
// hence the text "null". The sum knows only the amount 2500000, so another charge needs the
// formula changed too.
QByteArray pnlOf(qint64 net, const char *serviceCharge)
{
    // The fixed part agrees as well: 1845600000 - 664400000 = 1181200000, which is 64 % of the
    // revenue.
    return R"({"sales":{},"pnl":{"revenue":1845600000,"cogs":664400000,"grossProfit":1181200000,)"
           R"("grossMarginPercent":64,"expenses":)" +
           QByteArray::number(1181200000 - net + (QByteArray(serviceCharge) == "null" ? 0 : 2500000)) +
           R"(,"serviceCharge":)" + serviceCharge + R"(,"netProfit":)" + QByteArray::number(net) + "}}";
}

// Yesterday's two entries and one open since three hours before now.
QByteArray timesheetNow()
{
    // Read once, so all the times below are derived from the same moment, and in local time,
    // because the days are split at local midnight.
    const QDateTime now = platform::Clock::instance().now().toLocalTime();
    const QDate yesterday = now.date().addDays(-1);
    // For a local time Qt::ISODate writes no offset, so the strings carry bare wall-clock times.
    const auto local = [](const QDateTime &at) { return at.toString(Qt::ISODate).toUtf8(); };
    // The entries are 8 h 45 min within a day, 7 h 55 min across midnight, and one begun 3 h 15
    // min before now with no end. Early in the night that last one starts on the previous day.
    return R"({"sales":{},"timesheet":[{"userName":"Тимур Юсупов","clockedInAt":")" +
           local(QDateTime(yesterday, QTime(9, 0))) + R"(","clockedOutAt":")" +
           local(QDateTime(yesterday, QTime(17, 45))) +
           R"("},{"userName":"Дильшод Рахимов","clockedInAt":")" +
           local(QDateTime(yesterday, QTime(22, 10))) + R"(","clockedOutAt":")" +
           local(QDateTime(now.date(), QTime(6, 5))) + R"("},{"userName":"Нигора Саидова","clockedInAt":")" +
           local(now.addSecs(-3 * 3600 - 15 * 60)) + R"(","clockedOutAt":null}]})";
}

} // namespace

VELK_GALLERY_ENTRY("reports", "kitchen",
                   [](gallery::Stage &stage) { showTab(stage, kKitchenTab, extendedDay(kKitchen)); });

VELK_GALLERY_ENTRY("reports", "delivery",
                   [](gallery::Stage &stage) { showTab(stage, kDeliveryTab, extendedDay(kDelivery)); });

// Leaves byCourier out altogether, so the tab has totals but no couriers to list.
VELK_GALLERY_ENTRY("reports", "delivery-no-couriers", [](gallery::Stage &stage) {
    showTab(stage, kDeliveryTab, extendedDay(R"("delivery":{"total":5,"delivered":5,"active":0})"));
});

// Each ledger row closes at its opening plus all signed movements: flour is 44 + 98.5 - 12.3 - 3 -
// 1.5 = 125.7, and salt is 200 - 450 = -250, with a negative value to match. The glasses have no
// id and no movements.
VELK_GALLERY_ENTRY("reports", "stock",
                   [](gallery::Stage &stage) { showTab(stage, kStockTab, extendedDay(kStock)); });

// The negative net makes the expenses exceed the gross profit, with the service charge as null.
VELK_GALLERY_ENTRY("reports", "pnl-loss",
                   [](gallery::Stage &stage) { showTab(stage, kPnlTab, pnlOf(-21000000, "null")); });

// The charge must be exactly the 2500000 that pnlOf counts in, or the sums shown would not agree.
VELK_GALLERY_ENTRY("reports", "pnl-service-charge",
                   [](gallery::Stage &stage) { showTab(stage, kPnlTab, pnlOf(356800000, "2500000")); });

// The times are relative to the moment of rendering, so this picture differs from one run to the
// next unless the clock is held.
VELK_GALLERY_ENTRY("reports", "timesheet",
                   [](gallery::Stage &stage) { showTab(stage, kTimesheetTab, timesheetNow()); });
