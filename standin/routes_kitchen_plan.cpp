// The kitchen production plan: for a business day, the portions of each dish
// its past same weekdays sold on average, the semi-finished items those
// portions need against the stock, and the portions a manager set by hand.
#include "resource_store.h"
#include "routes.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

namespace standin {

namespace {

const QString kPlanReportsView = QStringLiteral("reports.view");
constexpr int kPlanWeeks = 4;

QDate planToday()
{
    return QDateTime::currentDateTimeUtc().toOffsetFromUtc(18000).date();
}

std::string planKey(const QDate &day)
{
    return day.toString(Qt::ISODate).toStdString();
}

// A name map in the asked language, Russian when it has none.
std::string planName(const Json &names, const QString &locale)
{
    if (names.is_string())
        return names.get<std::string>();
    if (!names.is_object())
        return {};
    const std::string asked = locale.toStdString();
    if (names.contains(asked) && names[asked].is_string())
        return names[asked].get<std::string>();
    return names.value("ru", std::string());
}

const Json *planProduct(const Json &state, const std::string &id)
{
    const auto products = state.find("products");
    if (products == state.end() || !products->is_array())
        return nullptr;
    for (const Json &product : *products) {
        if (product.value("id", std::string()) == id)
            return &product;
    }
    return nullptr;
}

std::string planCategory(const Json &state, const Json &product, const QString &locale)
{
    const std::string id = product.value("categoryId", std::string());
    for (const Json &category : state.value("categories", Json::array())) {
        if (category.value("id", std::string()) == id)
            return planName(category.value("name", Json()), locale);
    }
    return {};
}

bool planHasStations(const Json &state, const QString &locationId)
{
    for (const Json &station : state.value("kitchenStations", Json::array())) {
        if (station.value("locationId", std::string()) == locationId.toStdString())
            return true;
    }
    return false;
}

// The portions sold of a dish on a past day: its weekday's usual figure,
// a little more or less from week to week.
double planSold(const Json &dish, const QDate &day, int weeksBack)
{
    const Json perDay = dish.value("perDay", Json::array());
    const int index = day.dayOfWeek() - 1;
    const double usual = perDay.is_array() && index < int(perDay.size()) && perDay[index].is_number()
                             ? perDay[index].get<double>()
                             : 0;
    static const double swing[] = {1.5, -1.0, 2.0, -0.5};
    return std::max(0.0, usual + swing[(weeksBack - 1) % 4]);
}

// The plan of `day`: the answer of the route.
Json planOf(StandIn &service, const QString &locationId, const QDate &day, const QString &locale)
{
    const Json &state = service.state();
    const QDate today = planToday();
    Json out{{"date", planKey(day)}, {"today", planKey(today)}, {"weeks", kPlanWeeks}};
    const Json sales =
        state.value("kitchenPlanSales", Json::object()).value(locationId.toStdString(), Json());
    const bool byStation = planHasStations(state, locationId);
    out["byStation"] = byStation;
    std::optional<QDate> firstSale;
    if (sales.is_object() && sales.value("firstSaleWeeksAgo", Json()).is_number_integer())
        firstSale = today.addDays(-7 * sales["firstSaleWeeksAgo"].get<int>());
    out["firstSaleDay"] = firstSale ? Json(planKey(*firstSale)) : Json();

    // The same weekday of the weeks before, those with sales on record.
    QList<int> weeksFound;
    Json basis = Json::array();
    for (int k = kPlanWeeks; k >= 1; --k) {
        const QDate past = day.addDays(-7 * k);
        if (firstSale && past >= *firstSale && past < today) {
            weeksFound.append(k);
            basis.push_back(planKey(past));
        }
    }
    out["basis"] = basis;

    Json overrides = Json::object();
    for (const Json &row : ResourceStore(service, locationId, "kitchenPlan").rows()) {
        if (row.value("date", std::string()) == planKey(day) && row.value("portions", Json()).is_number())
            overrides[row.value("productId", std::string())] = row["portions"];
    }

    Json groups = Json::array();
    std::map<std::string, double> cooked;
    for (const Json &dish : sales.is_object() ? sales.value("dishes", Json::array()) : Json::array()) {
        const std::string id = dish.value("productId", std::string());
        const Json *product = planProduct(state, id);
        if (!product || product->value("type", std::string()) != "dish")
            continue;
        // A dish sold for fewer weeks averages the weeks it has.
        const int dishWeeks = dish.value("weeks", kPlanWeeks);
        double sum = 0;
        int days = 0;
        for (int k : weeksFound) {
            if (k <= dishWeeks) {
                sum += planSold(dish, day.addDays(-7 * k), k);
                ++days;
            }
        }
        if (days == 0)
            continue;
        const double expected = std::round(sum / days * 100) / 100;
        const double autoPortions = std::ceil(expected);
        Json row{{"productId", id},
                 {"name", planName(product->value("name", Json()), locale)},
                 {"category", planCategory(state, *product, locale)},
                 {"expected", expected},
                 {"auto", autoPortions}};
        row["override"] = overrides.contains(id) ? overrides[id] : Json();
        cooked[id] = overrides.contains(id) ? overrides[id].get<double>() : autoPortions;
        const Json label =
            byStation ? product->value("station", Json()) : Json(planCategory(state, *product, locale));
        Json *group = nullptr;
        for (Json &existing : groups) {
            if (existing["label"] == label)
                group = &existing;
        }
        if (!group) {
            groups.push_back(Json{{"label", label}, {"rows", Json::array()}});
            group = &groups.back();
        }
        (*group)["rows"].push_back(row);
    }
    out["groups"] = groups;

    Json preps = Json::array();
    for (const Json &prep : sales.is_object() ? sales.value("preps", Json::array()) : Json::array()) {
        double need = 0;
        // Named: `items()` of a temporary would walk an object already gone.
        const Json uses = prep.value("uses", Json::object());
        for (const auto &[id, use] : uses.items()) {
            if (cooked.count(id) && use.is_number())
                need += cooked[id] * use.get<double>();
        }
        const double stock = prep.value("stock", 0.0);
        preps.push_back(Json{{"name", prep.value("name", std::string())},
                             {"unit", prep.value("unit", std::string())},
                             {"need", std::round(need * 1000) / 1000},
                             {"stock", stock},
                             {"toMake", std::max(0.0, std::round((need - stock) * 1000) / 1000)}});
    }
    out["preps"] = preps;
    return out;
}

} // namespace

void installKitchenPlanRoutes(StandIn &service)
{
    const QString plan = QStringLiteral("/api/pos/{loc}/kitchen-plan");
    service.route("GET", plan, [&service](Request &request) {
        if (auto no = denied(service, request, kPlanReportsView))
            return *no;
        // Without a day the service plans tomorrow.
        const QString asked = request.queryValue(QStringLiteral("date"));
        QDate day = asked.isEmpty() ? planToday().addDays(1) : QDate::fromString(asked, Qt::ISODate);
        if (!day.isValid()) {
            // A day that is none has no history to plan from.
            return Reply::json(Json{{"date", asked.toStdString()},
                                    {"today", planKey(planToday())},
                                    {"weeks", kPlanWeeks},
                                    {"basis", Json::array()},
                                    {"groups", Json::array()}});
        }
        return Reply::json(
            planOf(service, locationOf(request), day, request.queryValue(QStringLiteral("locale"))));
    });
    service.route("POST", plan, [&service](Request &request) {
        if (auto no = denied(service, request, kPlanReportsView))
            return *no;
        Json body = request.json();
        if (!body.is_object() || !body.contains("portions") || !body["portions"].is_number_integer() ||
            body["portions"].get<qint64>() < 0)
            return Reply::message(400, QStringLiteral("Нужно число порций"));
        if (!QDate::fromString(textOf(body, "date"), Qt::ISODate).isValid() ||
            textOf(body, "productId").isEmpty())
            return Reply::message(400, QStringLiteral("Нужны день и блюдо"));
        Json row{{"id", textOf(body, "date").toStdString() + "/" + textOf(body, "productId").toStdString()},
                 {"date", body["date"]},
                 {"productId", body["productId"]},
                 {"portions", body["portions"]}};
        return Reply::json(
            Json{{"item", ResourceStore(service, locationOf(request), "kitchenPlan").upsert(row)}});
    });
    service.route("DELETE", plan, [&service](Request &request) {
        if (auto no = denied(service, request, kPlanReportsView))
            return *no;
        ResourceStore(service, locationOf(request), "kitchenPlan")
            .remove(request.queryValue(QStringLiteral("date")) + u'/' +
                    request.queryValue(QStringLiteral("productId")));
        return Reply::empty(204);
    });
}

} // namespace standin
