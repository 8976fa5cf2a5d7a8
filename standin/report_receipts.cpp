#include "report_receipts.h"

#include "standin.h"

#include <QDateTime>

#include <cmath>
#include <map>

namespace standin {

namespace {

using Json = nlohmann::ordered_json;

QString jsonText(const Json &object, const char *key)
{
    const auto found = object.is_object() ? object.find(key) : object.end();
    return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                       : QString();
}

qint64 jsonAmount(const Json &object, const char *key)
{
    const auto found = object.is_object() ? object.find(key) : object.end();
    if (found == object.end() || !found->is_number())
        return 0;
    return std::llround(found->get<double>());
}

// The location's aggregators (active or not: old receipts keep their
// channel), by key.
Json aggregatorOf(const StandIn &service, const QString &locationId, const QString &key)
{
    const Json &state = service.state();
    const Json store = state.value("store", Json::object());
    const Json rows =
        store.is_object() ? store.value(locationId.toStdString(), Json::object()) : Json::object();
    const Json aggregators = rows.is_object() ? rows.value("aggregators", Json::array()) : Json::array();
    for (const Json &row : aggregators) {
        if (row.is_object() && jsonText(row, "key") == key)
            return row;
    }
    return Json();
}

qint64 average(qint64 sum, qint64 count)
{
    return count ? std::llround(double(sum) / double(count)) : 0;
}

struct Totals
{
    qint64 revenue = 0;
    qint64 orders = 0;
    qint64 guests = 0;
    qint64 discounts = 0;

    void add(const ReportReceipt &r)
    {
        revenue += r.total;
        ++orders;
        guests += r.guests;
        discounts += r.discount;
    }
    Json overview() const
    {
        return Json{{"revenue", revenue},
                    {"orders", orders},
                    {"averageCheck", average(revenue, orders)},
                    {"guests", guests},
                    {"perGuest", average(revenue, guests)},
                    {"discounts", discounts}};
    }
};

// Keys in the order first met, with their sums.
template <typename Value> struct Ordered
{
    std::vector<QString> keys;
    std::map<QString, Value> values;

    Value &at(const QString &key)
    {
        auto found = values.find(key);
        if (found == values.end()) {
            keys.push_back(key);
            found = values.emplace(key, Value{}).first;
        }
        return found->second;
    }
};

struct ChannelSums
{
    qint64 gross = 0;
    qint64 orders = 0;
};

struct EmployeeSums
{
    Totals totals;
    qint64 tips = 0;
};

struct PromotionSums
{
    qint64 revenue = 0;
    qint64 quantity = 0;
};

} // namespace

void ReportReceipts::addOrder(const StandIn &service, const Json &order)
{
    ReportReceipt r;
    r.locationId = jsonText(order, "locationId");
    const QString at =
        jsonText(order, "closedAt").isEmpty() ? jsonText(order, "receivedAt") : jsonText(order, "closedAt");
    const QDateTime closed = QDateTime::fromString(at, Qt::ISODateWithMs);
    r.closedAtMs = closed.isValid() ? closed.toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch();
    r.discount = jsonAmount(order, "discount");
    r.tips = jsonAmount(order, "tip");
    r.guests = std::max<int>(1, int(jsonAmount(order, "guests")));
    const QString aggregator = jsonText(order, "aggregator");
    if (!aggregator.isEmpty())
        r.channel = aggregator;
    if (const Json *cashier = service.staffById(jsonText(order, "cashierId")))
        r.staffName = jsonText(*cashier, "name");
    const Json payments = order.value("payments", Json::array());
    for (const Json &payment : payments) {
        const qint64 amount = jsonAmount(payment, "amount");
        r.payments.append({jsonText(payment, "method"), amount});
        r.total += amount;
    }
    if (payments.empty())
        r.total = jsonAmount(order, "total");
    m_receipts.push_back(std::move(r));
}

void ReportReceipts::seedHistory(const StandIn &service, const QString &locationId, qint64 todayStartMs)
{
    const Json &state = service.state();
    QStringList names;
    for (const Json &member : state.value("staff", Json::array())) {
        const Json ids = member.value("locationIds", Json::array());
        if (ids.is_array() && std::find(ids.begin(), ids.end(), Json(locationId.toStdString())) != ids.end())
            names.append(jsonText(member, "name"));
    }
    if (names.isEmpty())
        names.append(QStringLiteral("Кассир"));
    const QString promotion = QStringLiteral("Завтрак: латте и круассан");
    // A steady mix, the same on every run: a day's receipts vary with the
    // day, and every few receipts bring a tip, a discount, the promotion or
    // an aggregator's order.
    for (int day = 2; day <= 41; ++day) {
        const qint64 dayStart = todayStartMs - qint64(day) * 24 * 3600 * 1000;
        const int count = 6 + (day * 7) % 5;
        for (int i = 0; i < count; ++i) {
            const int n = day * 31 + i * 17;
            ReportReceipt r;
            r.locationId = locationId;
            r.closedAtMs = dayStart + (9 * 60 + i * 70) * 60 * 1000LL;
            const qint64 subtotal = 2'000'000 + (n % 9) * 600'000;
            r.discount = i % 5 == 3 ? subtotal / 10 : 0;
            r.total = subtotal - r.discount;
            r.tips = i % 4 == 1 ? 200'000 : 0;
            r.guests = 1 + n % 3;
            r.staffName = names[(day + i) % names.size()];
            if (i == 2 && day % 3 == 0) {
                r.channel = QStringLiteral("wolt");
                r.payments = {{QStringLiteral("wolt"), r.total}};
            } else {
                r.payments = {{i % 2 ? QStringLiteral("card_terminal") : QStringLiteral("cash"), r.total}};
            }
            if (i == 0) {
                r.promotion = promotion;
                r.promotionQuantity = 1;
                r.promotionRevenue = 4'000'000;
            }
            m_receipts.push_back(std::move(r));
        }
    }
}

Json ReportReceipts::document(const StandIn &service, const QString &locationId, std::optional<qint64> fromMs,
                              std::optional<qint64> toMs, bool extended) const
{
    const auto inside = [&](const ReportReceipt &r, std::optional<qint64> from, std::optional<qint64> to) {
        return r.locationId == locationId && (!from || r.closedAtMs >= *from) && (!to || r.closedAtMs < *to);
    };
    Totals current;
    Totals previous;
    Ordered<qint64> methods;
    Ordered<ChannelSums> channels;
    Ordered<EmployeeSums> employees;
    Ordered<PromotionSums> promotions;
    const bool bounded = fromMs && toMs;
    const qint64 length = bounded ? *toMs - *fromMs : 0;
    for (const ReportReceipt &r : m_receipts) {
        if (bounded && inside(r, *fromMs - length, *fromMs))
            previous.add(r);
        if (!inside(r, fromMs, toMs))
            continue;
        current.add(r);
        for (const auto &[method, amount] : r.payments)
            methods.at(method) += amount;
        ChannelSums &channel = channels.at(r.channel);
        channel.gross += r.total;
        ++channel.orders;
        EmployeeSums &employee = employees.at(r.staffName);
        employee.totals.add(r);
        employee.tips += r.tips;
        if (!r.promotion.isEmpty()) {
            PromotionSums &promotion = promotions.at(r.promotion);
            promotion.revenue += r.promotionRevenue;
            promotion.quantity += r.promotionQuantity;
        }
    }

    Json byMethod = Json::array();
    for (const QString &method : methods.keys)
        byMethod.push_back({{"method", method.toStdString()}, {"amount", methods.values[method]}});
    Json byChannel = Json::array();
    for (const QString &key : channels.keys) {
        const ChannelSums &sums = channels.values[key];
        const Json aggregator = key == u"pos" ? Json() : aggregatorOf(service, locationId, key);
        const qint64 percent = aggregator.is_object() ? jsonAmount(aggregator, "commissionPercent") : 0;
        const qint64 commission = std::llround(double(sums.gross) * double(percent) / 100.0);
        Json row{{"channel", key.toStdString()},   {"gross", sums.gross},
                 {"net", sums.gross - commission}, {"orders", sums.orders},
                 {"commissionPercent", percent},   {"commission", commission}};
        if (aggregator.is_object())
            row["label"] = jsonText(aggregator, "label").toStdString();
        byChannel.push_back(row);
    }
    Json byEmployee = Json::array();
    Json extraEmployees = Json::array();
    for (const QString &name : employees.keys) {
        const EmployeeSums &sums = employees.values[name];
        byEmployee.push_back({{"name", name.toStdString()},
                              {"revenue", sums.totals.revenue},
                              {"orders", sums.totals.orders},
                              {"tips", sums.tips},
                              {"commission", std::llround(double(sums.totals.revenue) * 0.02)}});
        extraEmployees.push_back({{"name", name.toStdString()},
                                  {"averageCheck", average(sums.totals.revenue, sums.totals.orders)},
                                  {"guests", sums.totals.guests},
                                  {"discounts", sums.totals.discounts}});
    }
    Json promotionRows = Json::array();
    for (const QString &name : promotions.keys) {
        const PromotionSums &sums = promotions.values[name];
        promotionRows.push_back(
            {{"name", name.toStdString()}, {"revenue", sums.revenue}, {"quantity", sums.quantity}});
    }
    Json out{{"sales",
              {{"revenue", current.revenue},
               {"orderCount", current.orders},
               {"averageCheck", average(current.revenue, current.orders)},
               {"byPaymentMethod", byMethod},
               {"byChannel", byChannel},
               {"byEmployee", byEmployee},
               {"promotions", promotionRows}}}};
    if (extended) {
        Json overview{{"current", current.overview()}};
        if (bounded)
            overview["previous"] = previous.overview();
        out["extended"] = {{"overview", overview}, {"employees", extraEmployees}};
    }
    return out;
}

} // namespace standin
