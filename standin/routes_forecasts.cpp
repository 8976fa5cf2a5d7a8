// The two forecasts of the back office: the sales of the coming week from
// the paid receipts of past same weekdays, and what to buy from the stock
// items' use over the last days.
#include "office_figures.h"
#include "report_receipts.h"
#include "resource_store.h"
#include "routes.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <cmath>
#include <map>

namespace standin {

namespace {

constexpr int kForecastWeeks = 4;
constexpr int kObservedDays = 30;
constexpr int kCoverDays = 14;

QDate forecastDayOf(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toOffsetFromUtc(18000).date();
}

int forecastHourOf(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toOffsetFromUtc(18000).time().hour();
}

std::string forecastKey(const QDate &day)
{
    return day.toString(Qt::ISODate).toStdString();
}

// One past business day of receipts: its checks and revenue, by hour too.
struct ForecastDay
{
    double checks = 0;
    double revenue = 0;
    double checksByHour[24] = {};
    double revenueByHour[24] = {};
};

Json salesForecast(StandIn &service, const QString &locationId)
{
    const QDate today = QDateTime::currentDateTimeUtc().toOffsetFromUtc(18000).date();
    std::map<QDate, ForecastDay> past;
    std::optional<QDate> firstSale;
    for (const ReportReceipt &receipt : service.reportReceipts().receipts()) {
        if (receipt.locationId != locationId)
            continue;
        const QDate day = forecastDayOf(receipt.closedAtMs);
        if (!firstSale || day < *firstSale)
            firstSale = day;
        ForecastDay &into = past[day];
        const int hour = forecastHourOf(receipt.closedAtMs);
        into.checks += 1;
        into.revenue += double(receipt.total);
        into.checksByHour[hour] += 1;
        into.revenueByHour[hour] += double(receipt.total);
    }
    Json days = Json::array();
    for (int i = 0; i < 7; ++i) {
        const QDate day = today.addDays(i);
        Json basis = Json::array();
        ForecastDay sum;
        int found = 0;
        for (int k = kForecastWeeks; k >= 1; --k) {
            const QDate before = day.addDays(-7 * k);
            const auto it = past.find(before);
            if (before >= today || it == past.end())
                continue;
            basis.push_back(forecastKey(before));
            ++found;
            sum.checks += it->second.checks;
            sum.revenue += it->second.revenue;
            for (int h = 0; h < 24; ++h) {
                sum.checksByHour[h] += it->second.checksByHour[h];
                sum.revenueByHour[h] += it->second.revenueByHour[h];
            }
        }
        const double n = found > 0 ? found : 1;
        Json checksByHour = Json::array();
        Json revenueByHour = Json::array();
        for (int h = 0; h < 24; ++h) {
            checksByHour.push_back(std::round(sum.checksByHour[h] / n * 10) / 10);
            revenueByHour.push_back(std::llround(sum.revenueByHour[h] / n));
        }
        const double checks = std::round(sum.checks / n * 10) / 10;
        const qint64 revenue = std::llround(sum.revenue / n);
        days.push_back(Json{{"day", forecastKey(day)},
                            {"weekday", day.dayOfWeek() % 7},
                            {"revenue", revenue},
                            {"checks", checks},
                            {"averageCheck", checks > 0 ? std::llround(double(revenue) / checks) : 0},
                            {"basis", basis},
                            {"checksByHour", checksByHour},
                            {"revenueByHour", revenueByHour}});
    }
    return Json{{"weeks", kForecastWeeks},
                {"today", forecastKey(today)},
                {"tomorrow", forecastKey(today.addDays(1))},
                {"firstSaleDay", firstSale ? Json(forecastKey(*firstSale)) : Json()},
                {"days", days}};
}

// The quantity to buy of a unit counted in pieces is whole.
double forecastAmount(double quantity, const std::string &unit)
{
    return unit == "pcs" ? std::ceil(quantity - 1e-9) : std::round(quantity * 1000) / 1000;
}

Json purchaseForecast(StandIn &service, const QString &locationId)
{
    const QDateTime since = QDateTime::currentDateTimeUtc().addDays(-kObservedDays);
    // Use on record: sales and the production that consumed the item, plus
    // the steady use of the demo's seed.
    std::map<std::string, double> used;
    for (const Json &movement : ResourceStore(service, locationId, "movements").rows()) {
        const std::string type = movement.value("type", std::string());
        if (type != "sale" && type != "production_consume")
            continue;
        const QDateTime at = QDateTime::fromString(
            QString::fromStdString(movement.value("at", std::string())), Qt::ISODateWithMs);
        if (at.isValid() && at < since)
            continue;
        const double delta = movement.value("delta", 0.0);
        if (delta < 0)
            used[movement.value("productId", std::string())] += -delta;
    }
    const Json seeded = service.state()
                            .value("stockUsePerDay", Json::object())
                            .value(locationId.toStdString(), Json::object());
    Json items = Json::array();
    for (const Json &item : ResourceStore(service, locationId, "stock").rows()) {
        const std::string id = item.value("id", std::string());
        const std::string type = item.value("type", std::string());
        if (type == "dish")
            continue;
        const std::string unit = item.value("unit", std::string());
        double daily = used[id] / kObservedDays;
        if (seeded.is_object() && seeded.contains(id) && seeded[id].is_number())
            daily += seeded[id].get<double>();
        const double balance = item.value("balance", 0.0);
        const double target = std::max(daily * kCoverDays, item.value("minQuantity", 0.0));
        const double suggested = forecastAmount(target - balance, unit);
        if (suggested <= 0)
            continue;
        Json row{{"productId", id},
                 {"name", item.value("name", std::string())},
                 {"unit", unitLabel(QString::fromStdString(unit)).toStdString()},
                 {"stock", balance},
                 {"minQuantity", item.value("minQuantity", 0.0)},
                 {"dailyUse", std::round(daily * 1000) / 1000},
                 {"semiFinished", type == "prepared"},
                 {"suggestedPurchase", suggested},
                 {"estimatedCost", std::llround(suggested * item.value("costPerUnit", 0.0))}};
        if (daily > 0)
            row["daysLeft"] = std::round(balance / daily * 100) / 100;
        items.push_back(row);
    }
    return Json{{"forecast", items}, {"observedDays", kObservedDays}, {"coverDays", kCoverDays}};
}

} // namespace

void installForecastRoutes(StandIn &service)
{
    service.route("GET", QStringLiteral("/api/pos/{loc}/sales-forecast"), [&service](Request &request) {
        if (auto no = denied(service, request, QStringLiteral("reports.view")))
            return *no;
        return Reply::json(salesForecast(service, locationOf(request)));
    });
    service.route("GET", QStringLiteral("/api/pos/{loc}/forecast"), [&service](Request &request) {
        if (auto no = denied(service, request, QStringLiteral("stock.manage")))
            return *no;
        return Reply::json(purchaseForecast(service, locationOf(request)));
    });
}

} // namespace standin
