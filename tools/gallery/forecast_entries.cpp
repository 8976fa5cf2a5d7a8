// Gallery entries of the two forecasts over a stand-in answering fixed
// forecasts: the sales forecast on a desktop and on a phone with a short
// history and tomorrow chosen, and without history; what to buy with red
// and grey lines and a prep, with nothing to buy, with a search that
// matches nothing, and without the right.
#include "gallery.h"

#include "core/http/http.h"
#include "core/roster_user.h"
#include "kit/navigator.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_search_field.h"
#include "office/ui/forecast_screen.h"
#include "office/ui/sales_forecast_screen.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QLineEdit>

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

// The scripted request paths below spell this id out, so a change here must be made in them as
// well.
const QString kForecastLocation = QStringLiteral("loc-center");

// The role and access stay the same for every caller; just the permissions vary, and these make
// the difference between the list and no-access entries.
RosterUser forecastOwner(QStringList permissions)
{
    return {.id = QStringLiteral("u-owner"),
            .name = QStringLiteral("Азиза Каримова"),
            .role = QStringLiteral("owner"),
            .permissions = std::move(permissions),
            .accessTypes = {QStringLiteral("office")}};
}

// Builds the service's answer for seven days from Monday 16 March. With `shortHistory` the
// Saturday and Sunday rest on fewer past days than the others.
standin::Json galleryWeek(bool shortHistory)
{
    using standin::Json;
    const char *keys[] = {"2026-03-16", "2026-03-17", "2026-03-18", "2026-03-19",
                          "2026-03-20", "2026-03-21", "2026-03-22"};
    const double revenue[] = {4120000, 3980000, 4250000, 4610000, 6120000, 7340000, 6890000};
    const double checks[] = {41.5, 39.25, 42, 45.75, 58.5, 69, 64.25};
    Json days = Json::array();
    for (int i = 0; i < 7; ++i) {
        Json byHour = Json::array();
        Json moneyByHour = Json::array();
        for (int h = 0; h < 24; ++h) {
            // A day's shape by hour: nothing before 9 or after 22, peaks at 12 to 14 and 18 to 20,
            // and a low level between.
            const double base =
                h < 9 || h > 22 ? 0 : (h >= 12 && h <= 14 ? 6.5 : (h >= 18 && h <= 20 ? 7.2 : 2.4));
            // Scales the shape by the day's checks and rounds to a tenth: Monday at noon is 6.5 *
            // 41.5 / 45 = 5.99, sent as 6.0. The money is rounded to whole units, here 595111.
            byHour.push_back(std::round(base * checks[i] / 45 * 10) / 10);
            moneyByHour.push_back(std::llround(base * revenue[i] / 45));
        }
        Json basis = Json::array({"2026-02-23", "2026-03-02", "2026-03-09"});
        // Saturday and Sunday (i of 5 and 6) keep three basis days against the four in "weeks";
        // the remaining days get the fourth.
        if (!(shortHistory && i >= 5))
            basis.push_back("2026-02-16");
        // The weekday counts from Sunday as 0: Monday, i = 0, gives 1 and Sunday, i = 6, wraps to
        // 0. The average check is derived, so it agrees with the other two: 4120000 / 41.5 gives
        // 99277.
        days.push_back(Json{{"day", keys[i]},
                            {"weekday", (i + 1) % 7},
                            {"revenue", revenue[i]},
                            {"checks", checks[i]},
                            {"averageCheck", std::llround(revenue[i] / checks[i])},
                            {"basis", basis},
                            {"checksByHour", byHour},
                            {"revenueByHour", moneyByHour}});
    }
    // "today" and "tomorrow" must equal the first two day keys; that is why the entries choose
    // tomorrow with select(1).
    return Json{{"weeks", 4},
                {"today", "2026-03-16"},
                {"tomorrow", "2026-03-17"},
                {"firstSaleDay", "2025-10-01"},
                {"days", days}};
}

// The figures hang together: rice used at 6.25 a day with 2.4 days left needs 6.25 * (14 - 2.4) =
// 72.5 to cover 14 days. One line is marked semiFinished, and the last has neither daysLeft nor
// dailyUse.
const char *const kBuyList = R"({"forecast": [
  {"name": "Рис девзира", "unit": "кг", "daysLeft": 2.4, "dailyUse": 6.25, "suggestedPurchase": 72.5, "estimatedCost": 203000000},
  {"name": "Говядина", "unit": "кг", "daysLeft": 4.2, "dailyUse": 3.75, "suggestedPurchase": 36.75, "estimatedCost": 349125000},
  {"name": "Тесто для самсы", "unit": "кг", "daysLeft": 1.3, "dailyUse": 2.4, "semiFinished": true, "suggestedPurchase": 30.4, "estimatedCost": 33440000},
  {"name": "Масло хлопковое", "unit": "л", "daysLeft": 8.9, "dailyUse": 0.5, "suggestedPurchase": 2.5, "estimatedCost": 5500000},
  {"name": "Стаканы 300 мл", "unit": "шт", "suggestedPurchase": 200, "estimatedCost": 9000000}
], "observedDays": 30, "coverDays": 14})";

// Returns the running service so that the caller can script its answer before opening a screen.
// The window owns it.
standin::StandIn *serveForecasts(gallery::Stage &stage)
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(kForecastLocation));
    QCoro::waitFor(sync::OfflineStore::instance().start(kForecastLocation));
    QCoro::waitFor(sync::OfflineStore::instance().syncNow());
    return service;
}

SalesForecastScreen *openSales(gallery::Stage &stage, const standin::Json &answer)
{
    standin::StandIn *service = serveForecasts(stage);
    // Scripted before the page is pushed, so the page's request finds this answer waiting.
    service->script("GET", QStringLiteral("/api/pos/loc-center/sales-forecast"),
                    {.body = QByteArray::fromStdString(answer.dump())});
    auto *page = new SalesForecastScreen(ServiceClient(kForecastLocation), forecastOwner({}));
    stage.navigator->push(page);
    // Waits for both: the page must have left its loading state and have no request still running.
    gallery::waitUntil([page] { return page->showing() != u"loading" && !page->isBusy(); });
    return page;
}

// The default user may manage stock, which the list needs; no-access passes a user with another
// permission instead.
ForecastScreen *openBuy(gallery::Stage &stage, const char *answer,
                        RosterUser user = forecastOwner({QStringLiteral("stock.manage")}))
{
    standin::StandIn *service = serveForecasts(stage);
    service->script("GET", QStringLiteral("/api/pos/loc-center/forecast"), {.body = answer});
    auto *page =
        new ForecastScreen(ServiceClient(kForecastLocation), std::move(user), QStringLiteral("Что закупить"));
    stage.navigator->push(page);
    gallery::waitUntil([page] { return page->showing() != u"loading"; });
    return page;
}

} // namespace

VELK_GALLERY_ENTRY("sales-forecast", "desktop-tomorrow", [](gallery::Stage &stage) {
    SalesForecastScreen *page = openSales(stage, galleryWeek(true));
    page->select(1);
});

VELK_GALLERY_ENTRY("sales-forecast", "phone-short-history", [](gallery::Stage &stage) {
    // Set before the page is built, so it is laid out for a phone's width from the start.
    stage.window->resize(400, stage.size.height());
    SalesForecastScreen *page = openSales(stage, galleryWeek(true));
    page->select(1);
});

VELK_GALLERY_ENTRY("sales-forecast", "no-history", [](gallery::Stage &stage) {
    standin::Json answer = galleryWeek(false);
    // The days stay filled in; the missing first sale day alone tells the screen that there is no
    // history.
    answer.erase("firstSaleDay");
    openSales(stage, answer);
});

VELK_GALLERY_ENTRY("purchase-forecast", "list", [](gallery::Stage &stage) { openBuy(stage, kBuyList); });

VELK_GALLERY_ENTRY("purchase-forecast", "nothing-to-buy",
                   [](gallery::Stage &stage) { openBuy(stage, R"({"forecast": []})"); });

VELK_GALLERY_ENTRY("purchase-forecast", "no-match", [](gallery::Stage &stage) {
    ForecastScreen *page = openBuy(stage, kBuyList);
    // The list body and its search field may be absent, so both are checked. The text matches none
    // of the five names in kBuyList.
    if (page->listBody() && page->listBody()->searchField())
        page->listBody()->searchField()->editor()->setText(QStringLiteral("гречка"));
});

VELK_GALLERY_ENTRY("purchase-forecast", "no-access", [](gallery::Stage &stage) {
    // The service answers with the full list here too, so what differs from the list entry comes
    // from the user's permissions.
    openBuy(stage, kBuyList, forecastOwner({QStringLiteral("reports.view")}));
});
