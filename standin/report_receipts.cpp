/*
 * Keeps paid receipts and lost revenue as two flat in-memory lists and sums them into a location's
 * report document. Orders, cancellations, deletions and refunds are appended as they are reported,
 * and a seeded history can be appended the same way. Product names, categories and costs are
 * resolved when a record is added, so later menu changes do not alter old figures; an aggregator's
 * commission is looked up when the report is made. The document method gathers its sums in one
 * pass over the receipts and then writes the JSON, adding the losses from the second list only for
 * the extended form.
 */
#include "report_receipts.h"

#include "standin.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <map>

namespace standin {

namespace {

using Json = nlohmann::ordered_json;

// A non-object, a missing key and a value that is not a string all give an empty text, so callers
// need no checks of their own.
QString jsonText(const Json &object, const char *key)
{
    const auto found = object.is_object() ? object.find(key) : object.end();
    return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                       : QString();
}

// Missing and zero look the same to the caller here; numberOf below is used where that difference
// matters.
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
    // The rows are local copies, so the match is returned by value. No match gives a null Json,
    // which the caller tells apart with is_object().
    for (const Json &row : aggregators) {
        if (row.is_object() && jsonText(row, "key") == key)
            return row;
    }
    return Json();
}

qint64 average(qint64 sum, qint64 count)
{
    // An empty group averages 0 instead of dividing by zero.
    return count ? std::llround(double(sum) / double(count)) : 0;
}

// A share in percent to a tenth, as the service writes it: 12.5, 35.
double percentOf(double part, double whole)
{
    // 1 of 8 gives 125, then 12.5. A whole of zero or less gives 0.
    return whole > 0 ? std::round(part / whole * 1000.0) / 10.0 : 0.0;
}

// A member of the state by reference (a copy would not outlive the call).
const Json &stateMember(const Json &object, const char *key)
{
    // A missing member yields this shared null, which rowById in turn treats as having no rows, so
    // the two calls can be chained without a check.
    static const Json none;
    const auto found = object.is_object() ? object.find(key) : object.end();
    return found == object.end() ? none : *found;
}

// The pointer leads into the given array and holds only while that array is unchanged, so it must
// not be used on a temporary.
const Json *rowById(const Json &rows, const QString &id)
{
    if (!rows.is_array())
        return nullptr;
    for (const Json &row : rows) {
        if (row.is_object() && jsonText(row, "id") == id)
            return &row;
    }
    return nullptr;
}

// A name of the menu (a text or a map by language) in Russian.
QString menuName(const Json &row)
{
    const Json name = row.value("name", Json());
    if (name.is_string())
        return QString::fromStdString(name.get<std::string>());
    // Anything that is neither a text nor a map gives an empty name, which saleLine replaces with
    // "?".
    return jsonText(name, "ru");
}

// The share of a product's price its recipe costs. The demo menu carries
// no recipe cards, so each product gets a steady share of its own, 20 to
// 52 %, some of them above the 45 % a manager is warned about.
double costShare(const QString &product)
{
    // Unsigned on purpose of the arithmetic: overflow wraps in a defined way, so a long name gives
    // the same share on each run. The name "A" has code 65, 65 % 33 is 32, and the share is 0.52;
    // "B" has 66, which leaves 0 and gives 0.20. Renaming a product changes its share.
    uint sum = 0;
    for (const QChar ch : product)
        sum = sum * 31 + ch.unicode();
    return (20 + sum % 33) / 100.0;
}

QString staffName(const StandIn &service, const QString &userId)
{
    const Json *member = userId.isEmpty() ? nullptr : service.staffById(userId);
    return member ? jsonText(*member, "name") : QString();
}

qint64 msOf(const QString &iso)
{
    const QDateTime at = QDateTime::fromString(iso, Qt::ISODateWithMs);
    // A missing or unreadable moment becomes the present one, so the record lands in the current
    // period instead of being lost.
    return at.isValid() ? at.toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch();
}

// Keeps "no number" apart from number 0, so that the losses can leave the key out.
std::optional<qint64> numberOf(const Json &object)
{
    const auto found = object.is_object() ? object.find("number") : object.end();
    if (found == object.end() || !found->is_number())
        return std::nullopt;
    return std::llround(found->get<double>());
}

std::optional<QString> reasonOf(const Json &object, const char *key)
{
    // A reason made only of spaces counts as none.
    const QString reason = jsonText(object, key).trimmed();
    return reason.isEmpty() ? std::nullopt : std::optional(reason);
}

// A line of an order: its product, category, weight unit and cost.
ReportSaleLine saleLine(const StandIn &service, const Json &line)
{
    const Json &state = service.state();
    ReportSaleLine sold;
    const Json *product = rowById(stateMember(state, "products"), jsonText(line, "productId"));
    // The menu's current name wins; the line's own name serves only when the product is not found.
    sold.product = product ? menuName(*product) : jsonText(line, "name");
    if (sold.product.isEmpty())
        sold.product = QStringLiteral("?");
    // Category and weight unit exist only through the menu. A line whose product is unknown keeps
    // an empty category, and the report groups such lines under that empty name.
    if (product) {
        const Json *category = rowById(stateMember(state, "categories"), jsonText(*product, "categoryId"));
        sold.category = category ? menuName(*category) : QString();
        if (product->value("soldByWeight", false))
            sold.weightUnit =
                jsonText(*product, "unit").isEmpty() ? QStringLiteral("kg") : jsonText(*product, "unit");
    }
    const auto qty = line.find("quantity");
    // A line without a numeric quantity counts as one piece.
    sold.quantity = qty != line.end() && qty->is_number() ? qty->get<double>() : 1.0;
    qint64 unit = jsonAmount(line, "unitPrice");
    // Modifier prices apply per unit, so they are added before multiplying: (20000 + 3000) * 2 =
    // 46000.
    for (const Json &modifier : line.value("modifiers", Json::array()))
        unit += jsonAmount(modifier, "priceDelta");
    // Rounded once, after the multiplication, so a part quantity keeps its precision until the
    // end. An order's discount is not spread over its lines, so line revenue is the amount before
    // it.
    sold.revenue = std::llround(double(unit) * sold.quantity);
    // Taken from the rounded revenue and the share of the resolved name, so a product has the same
    // food cost percentage in each sale, up to rounding.
    sold.cost = std::llround(double(sold.revenue) * costShare(sold.product));
    return sold;
}

// Serves both the whole period and single employees, so their average checks are worked out alike.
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
    // The averages come from the sums at the moment of writing, not from averaging averages.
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
    // Both containers must hold the same keys, which is so as long as new keys enter through at().
    std::vector<QString> keys;
    std::map<QString, Value> values;

    // A new key starts from a value-initialized entry, that is, zero sums. Map nodes do not move,
    // so a returned reference stays valid while further keys are added; the summing loop in
    // document depends on that.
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

struct Sums
{
    qint64 revenue = 0;
    qint64 orders = 0;
};

// Quantity is a double because weighed goods are summed in parts of a unit.
struct ProductSums
{
    qint64 revenue = 0;
    double quantity = 0;
    qint64 cost = 0;
    QString weightUnit;

    void add(const ReportSaleLine &line)
    {
        revenue += line.revenue;
        quantity += line.quantity;
        cost += line.cost;
        // Lines without a unit do not erase one already known; among different units the last one
        // read stands.
        if (!line.weightUnit.isEmpty())
            weightUnit = line.weightUnit;
    }
};

// A category carries its own product table, so a product's lines are added both here and in the
// table over all categories.
struct CategorySums
{
    ProductSums totals;
    Ordered<ProductSums> products;
};

// The business clock of the service: a fixed UTC+5.
constexpr qint64 kBusinessOffsetMs = 5 * 3600 * 1000LL;
constexpr qint64 kDayMs = 24 * 3600 * 1000LL;

// Numbers the days from 1 January 1970 on the business clock. 19:00 UTC on that date plus five
// hours is exactly one full day, so it already belongs to day 1. The second branch floors negative
// values: -1 gives day -1, where plain division would give 0 and merge two days.
qint64 businessDay(qint64 ms)
{
    const qint64 local = ms + kBusinessOffsetMs;
    return local >= 0 ? local / kDayMs : (local - kDayMs + 1) / kDayMs;
}

std::string isoUtc(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
}

Json quantityJson(double quantity)
{
    // Trims the noise of summed doubles: 0.1 + 0.2 is written as 0.3. Whole values become
    // integers, but only below 9.0e15, where a double still holds each integer exactly and the
    // cast cannot overflow.
    const double rounded = std::round(quantity * 1000.0) / 1000.0;
    if (rounded == std::floor(rounded) && std::abs(rounded) < 9.0e15)
        return Json(qint64(rounded));
    return Json(rounded);
}

// Products sold, most revenue first, each with its margin and its class:
// above or below the median quantity and the median margin of the period.
Json productRows(const Ordered<ProductSums> &sold)
{
    std::vector<QString> names = sold.keys;
    // Stable, so products with equal revenue stay in the order they were first sold.
    std::stable_sort(names.begin(), names.end(), [&](const QString &a, const QString &b) {
        return sold.values.at(a).revenue > sold.values.at(b).revenue;
    });
    // Works on any figure drawn from the product sums. With an even count it averages the middle
    // pair: 1, 2, 4, 10 gives 3. Nothing sold gives 0.
    const auto median = [&](auto figure) {
        std::vector<double> values;
        for (const QString &name : names)
            values.push_back(figure(sold.values.at(name)));
        if (values.empty())
            return 0.0;
        std::sort(values.begin(), values.end());
        const size_t mid = values.size() / 2;
        return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
    };
    const double quantityMedian = median([](const ProductSums &p) { return p.quantity; });
    // The margin compared is the money earned in total, not the percentage, so a cheap product
    // sold often can rank high.
    const double marginMedian = median([](const ProductSums &p) { return double(p.revenue - p.cost); });
    Json rows = Json::array();
    for (const QString &name : names) {
        const ProductSums &p = sold.values.at(name);
        const qint64 margin = p.revenue - p.cost;
        // Being equal to the median counts as above it. A single product therefore meets both
        // medians and is a star. With quantities 2, 5 and 9, the products with 5 and 9 sell well
        // and the one with 2 does not.
        const bool sells = p.quantity >= quantityMedian;
        const bool earns = double(margin) >= marginMedian;
        const char *klass = sells ? (earns ? "star" : "plowhorse") : (earns ? "puzzle" : "dog");
        const char *label = sells ? (earns ? "Звёзды" : "Рабочие лошадки") : (earns ? "Загадки" : "Собаки");
        Json row{
            {"name", name.toStdString()}, {"revenue", p.revenue}, {"quantity", quantityJson(p.quantity)}};
        if (!p.weightUnit.isEmpty())
            row["weightUnit"] = p.weightUnit.toStdString();
        row["cost"] = p.cost;
        row["margin"] = margin;
        // Null when nothing was earned, since a percentage of zero revenue has no meaning.
        row["marginPercent"] = p.revenue > 0 ? Json(percentOf(double(margin), double(p.revenue))) : Json();
        row["class"] = klass;
        row["classLabel"] = label;
        rows.push_back(std::move(row));
    }
    return rows;
}

// `revenue` is the base for the shares and must be the sum of the line revenues. The receipts'
// totals are reduced by discounts, and with them the shares could add up to more than 100.
Json categoryRows(const Ordered<CategorySums> &categories, qint64 revenue)
{
    std::vector<QString> names = categories.keys;
    std::stable_sort(names.begin(), names.end(), [&](const QString &a, const QString &b) {
        return categories.values.at(a).totals.revenue > categories.values.at(b).totals.revenue;
    });
    Json rows = Json::array();
    for (const QString &name : names) {
        const CategorySums &c = categories.values.at(name);
        std::vector<QString> productNames = c.products.keys;
        // Products are ranked inside their category by the same rule as the categories themselves,
        // with ties again in the order first sold.
        std::stable_sort(productNames.begin(), productNames.end(), [&](const QString &a, const QString &b) {
            return c.products.values.at(a).revenue > c.products.values.at(b).revenue;
        });
        Json products = Json::array();
        for (const QString &productName : productNames) {
            const ProductSums &p = c.products.values.at(productName);
            Json row{{"name", productName.toStdString()},
                     {"revenue", p.revenue},
                     {"quantity", quantityJson(p.quantity)}};
            if (!p.weightUnit.isEmpty())
                row["weightUnit"] = p.weightUnit.toStdString();
            row["cost"] = p.cost;
            // Unlike the margin percentage in productRows, this is 0 and not null when there is no
            // revenue.
            row["foodCost"] = percentOf(double(p.cost), double(p.revenue));
            products.push_back(std::move(row));
        }
        rows.push_back({{"name", name.toStdString()},
                        {"revenue", c.totals.revenue},
                        {"share", percentOf(double(c.totals.revenue), double(revenue))},
                        {"quantity", quantityJson(c.totals.quantity)},
                        {"foodCost", percentOf(double(c.totals.cost), double(c.totals.revenue))},
                        {"margin", c.totals.revenue - c.totals.cost},
                        {"products", std::move(products)}});
    }
    return rows;
}

} // namespace

// Flattens a paid order into a receipt. No earlier entry is looked for, so the caller must add an
// order once; a second call would count it twice.
void ReportReceipts::addOrder(const StandIn &service, const Json &order)
{
    ReportReceipt r;
    r.locationId = jsonText(order, "locationId");
    // The closing time is preferred, then the time of receipt; if the chosen text cannot be read,
    // the present moment is used.
    const QString at =
        jsonText(order, "closedAt").isEmpty() ? jsonText(order, "receivedAt") : jsonText(order, "closedAt");
    const QDateTime closed = QDateTime::fromString(at, Qt::ISODateWithMs);
    r.closedAtMs = closed.isValid() ? closed.toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch();
    r.discount = jsonAmount(order, "discount");
    r.tips = jsonAmount(order, "tip");
    // A receipt stands for at least one guest, so an order without a guest count still weighs in
    // the average per guest.
    r.guests = std::max<int>(1, int(jsonAmount(order, "guests")));
    const QString aggregator = jsonText(order, "aggregator");
    // Otherwise the channel keeps the record's default, "pos".
    if (!aggregator.isEmpty())
        r.channel = aggregator;
    // With no known cashier the name stays empty, and such receipts form one employee row with an
    // empty name.
    if (const Json *cashier = service.staffById(jsonText(order, "cashierId")))
        r.staffName = jsonText(*cashier, "name");
    r.number = numberOf(order).value_or(0);
    // A missing subtotal is stored as 0, which document later replaces with the total plus the
    // discount.
    r.subtotal = jsonAmount(order, "subtotal");
    for (const Json &line : order.value("lines", Json::array()))
        r.lines.append(saleLine(service, line));
    // The receipt's total is what the payments add up to: 30000 in cash and 20000 by card give
    // 50000, whatever the order's own total says. That total is used only when no payments are
    // stored.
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

// The loss is dated at the moment of the call, so this must be called when the cancellation
// happens. An empty `userId` puts it down to the order's cashier.
void ReportReceipts::addCancellation(const StandIn &service, const Json &order, const QString &userId)
{
    ReportLoss loss;
    loss.kind = ReportLoss::Kind::Cancellation;
    loss.locationId = jsonText(order, "locationId");
    loss.atMs = QDateTime::currentMSecsSinceEpoch();
    loss.number = numberOf(order);
    loss.by = staffName(service, userId.isEmpty() ? jsonText(order, "cashierId") : userId);
    loss.amount = jsonAmount(order, "total");
    loss.reason = reasonOf(order, "cancelReason");
    m_losses.push_back(std::move(loss));
}

void ReportReceipts::addDeletion(const StandIn &service, const Json &order, const Json &line,
                                 const QString &userId)
{
    // Valued like a sale, so modifiers and quantity count, and the product gets the same name it
    // has in the sales figures.
    const ReportSaleLine sold = saleLine(service, line);
    ReportLoss loss;
    loss.kind = ReportLoss::Kind::Deletion;
    loss.locationId = jsonText(order, "locationId");
    loss.atMs = QDateTime::currentMSecsSinceEpoch();
    loss.number = numberOf(order);
    loss.by = staffName(service, userId.isEmpty() ? jsonText(order, "cashierId") : userId);
    loss.amount = sold.revenue;
    loss.reason = reasonOf(line, "reason");
    loss.product = sold.product;
    loss.quantity = sold.quantity;
    loss.weightUnit = sold.weightUnit;
    const QString status = jsonText(line, "status");
    // A line with any status other than "new" counts as already passed to the kitchen; a line
    // without a status does not.
    loss.afterKitchen = !status.isEmpty() && status != u"new";
    m_losses.push_back(std::move(loss));
}

// `order` is null for a return without a receipt; the location then comes from the refund itself
// and no number is set. The amount is the caller's figure and is not read from the refund.
void ReportReceipts::addRefund(const StandIn &service, const Json *order, const Json &refund, qint64 amount)
{
    ReportLoss loss;
    loss.kind = ReportLoss::Kind::Refund;
    loss.locationId = order ? jsonText(*order, "locationId") : jsonText(refund, "locationId");
    // Dated by the refund's own time, where cancellations and deletions take the moment of the
    // call.
    loss.atMs = msOf(jsonText(refund, "at"));
    if (order)
        loss.number = numberOf(*order);
    loss.by = staffName(service, jsonText(refund, "userId"));
    loss.amount = amount;
    loss.reason = reasonOf(refund, "reason");
    loss.method = jsonText(refund, "method");
    m_losses.push_back(std::move(loss));
}

// Appends 40 days of receipts and a few losses for one location. The values depend only on the
// state and `todayStartMs`, without randomness. It does not clear what is there, so a second call
// for the same location would double the history.
void ReportReceipts::seedHistory(const StandIn &service, const QString &locationId, qint64 todayStartMs)
{
    const Json &state = service.state();
    QStringList names;
    for (const Json &member : state.value("staff", Json::array())) {
        const Json ids = member.value("locationIds", Json::array());
        if (ids.is_array() && std::find(ids.begin(), ids.end(), Json(locationId.toStdString())) != ids.end())
            names.append(jsonText(member, "name"));
    }
    // The list must not be empty: the receipts below pick a name modulo its size.
    if (names.isEmpty())
        names.append(QStringLiteral("Кассир"));
    const QString promotion = QStringLiteral("Завтрак: латте и круассан");
    // What the receipts sell: the location's menu as the seed holds it.
    QList<Json> menu;
    // Products without a price and those in the category "cat-gifts" are left out, so the seeded
    // lines have a positive unit price.
    for (const Json &product : state.value("products", Json::array())) {
        if (product.is_object() && jsonAmount(product, "price") > 0 &&
            jsonText(product, "categoryId") != u"cat-gifts")
            menu.append(product);
    }
    qint64 number = 1;
    // A steady mix, the same on every run: a day's receipts vary with the
    // day, and every few receipts bring a tip, a discount, the promotion or
    // an aggregator's order.
    for (int day = 2; day <= 41; ++day) {
        const qint64 dayStart = todayStartMs - qint64(day) * 24 * 3600 * 1000;
        // Between 6 and 10 receipts: day 2 gives 14 % 5 = 4 and so 10, day 5 gives 0 and so 6.
        const int count = 6 + (day * 7) % 5;
        for (int i = 0; i < count; ++i) {
            // One number per receipt drives its products, quantities and guests, which makes them
            // vary while staying repeatable.
            const int n = day * 31 + i * 17;
            ReportReceipt r;
            r.locationId = locationId;
            // From 09:00 on, one each 70 minutes. The tenth receipt falls at 19:30, so a day's
            // receipts stay within that day.
            r.closedAtMs = dayStart + (9 * 60 + i * 70) * 60 * 1000LL;
            // Stands only when the menu is empty: from 2000000 to 6800000 in steps of 600000, and
            // the receipt then has no lines.
            qint64 subtotal = 2'000'000 + (n % 9) * 600'000;
            if (!menu.isEmpty()) {
                subtotal = 0;
                // One to three lines, five places apart in the menu and wrapping at its end. With
                // n = 62 and 12 products there are three lines, at positions 2, 7 and 0.
                for (int k = 0; k < 1 + n % 3; ++k) {
                    const Json &product = menu[(n + k * 5) % menu.size()];
                    // Built in the shape of an order's line so that saleLine can resolve it
                    // exactly as it does a real sale.
                    Json line{{"productId", product.value("id", Json())},
                              {"unitPrice", product.value("price", Json())}};
                    // Weighed goods go by the kilogram or by the gram.
                    if (product.value("soldByWeight", false))
                        line["quantity"] =
                            jsonText(product, "unit") == u"g" ? 150 + n % 5 * 50 : 0.25 + (n % 4) * 0.5;
                    else
                        line["quantity"] = 1 + (n + k) % 2;
                    r.lines.append(saleLine(service, line));
                    // Summed from the rounded line revenues, so the receipt's subtotal agrees with
                    // its lines.
                    subtotal += r.lines.back().revenue;
                }
            }
            r.number = number++;
            r.subtotal = subtotal;
            // One in five discounted, by a tenth; on the last days a staff
            // discount of 20 % and one just under it.
            r.discount = i % 5 == 3 ? subtotal / 10 : 0;
            // Day 2 has 10 receipts, so both special cases occur. On a subtotal of 5000000 they
            // give 1000000 and 995000. Neither index is one that gets the regular tenth.
            if (i == 1 && day == 2)
                r.discount = subtotal / 5;
            if (i == 4 && day == 2)
                r.discount = std::llround(double(subtotal) * 0.199);
            // Must follow the discount settings above, and the single payment below then equals
            // this total.
            r.total = subtotal - r.discount;
            r.tips = i % 4 == 1 ? 200'000 : 0;
            r.guests = 1 + n % 3;
            // Shifts by one name per receipt and per day, so the staff take turns.
            r.staffName = names[(day + i) % names.size()];
            // The third receipt of each third day comes through the aggregator, and its payment
            // method is the same key as its channel.
            if (i == 2 && day % 3 == 0) {
                r.channel = QStringLiteral("wolt");
                r.payments = {{QStringLiteral("wolt"), r.total}};
            } else {
                r.payments = {{i % 2 ? QStringLiteral("card_terminal") : QStringLiteral("cash"), r.total}};
            }
            // The first receipt of each day carries the promotion, with a fixed revenue that does
            // not depend on its lines.
            if (i == 0) {
                r.promotion = promotion;
                r.promotionQuantity = 1;
                r.promotionRevenue = 4'000'000;
            }
            m_receipts.push_back(std::move(r));
        }
    }
    seedLosses(locationId, names, todayStartMs);
}

// Adds a fixed set of losses two to five days back, inside the span of the seeded receipts.
// `names` holds at least one entry when called from seedHistory.
void ReportReceipts::seedLosses(const QString &locationId, const QStringList &names, qint64 todayStartMs)
{
    const qint64 day = 24 * 3600 * 1000LL;
    const auto at = [&](int daysBack, int hour, int minute) {
        return todayStartMs - daysBack * day + (hour * 60 + minute) * 60 * 1000LL;
    };
    // Each call starts from a fresh record, so reassigning a variable below also drops the number,
    // reason and product of the loss before it.
    const auto loss = [&](ReportLoss::Kind kind, qint64 when, const QString &by) {
        ReportLoss l;
        l.kind = kind;
        l.locationId = locationId;
        l.atMs = when;
        l.by = by;
        return l;
    };
    const QString first = names.value(0);
    // With a single member of staff both names are the same person.
    const QString second = names.value(1, first);
    ReportLoss cancelled = loss(ReportLoss::Kind::Cancellation, at(2, 12, 40), first);
    cancelled.number = 9001;
    cancelled.amount = 4'600'000;
    cancelled.reason = QStringLiteral("Гость ушёл");
    m_losses.push_back(cancelled);
    // Has no reason set, so its report row comes out without that key.
    cancelled = loss(ReportLoss::Kind::Cancellation, at(3, 19, 5), second);
    cancelled.number = 9002;
    cancelled.amount = 2'800'000;
    m_losses.push_back(cancelled);

    ReportLoss deleted = loss(ReportLoss::Kind::Deletion, at(2, 13, 10), second);
    deleted.number = 9003;
    // The product is a plain text here and is not looked up in the menu.
    deleted.product = QStringLiteral("Плов");
    deleted.quantity = 2;
    deleted.amount = 7'000'000;
    deleted.afterKitchen = true;
    m_losses.push_back(deleted);
    deleted = loss(ReportLoss::Kind::Deletion, at(4, 11, 0), first);
    deleted.number = 9004;
    deleted.product = QStringLiteral("Сыр гауда");
    deleted.quantity = 0.25;
    deleted.weightUnit = QStringLiteral("kg");
    deleted.amount = 3'000'000;
    deleted.reason = QStringLiteral("Ошибка кассира");
    m_losses.push_back(deleted);

    ReportLoss refund = loss(ReportLoss::Kind::Refund, at(3, 15, 30), first);
    refund.number = 9005;
    refund.amount = 1'800'000;
    refund.method = QStringLiteral("card_terminal");
    refund.reason = QStringLiteral("Брак");
    m_losses.push_back(refund);
    // A return without a receipt carries no number.
    refund = loss(ReportLoss::Kind::Refund, at(5, 17, 45), second);
    refund.amount = 500'000;
    refund.method = QStringLiteral("cash");
    m_losses.push_back(refund);
}

// Sums the location's receipts in [fromMs, toMs). Money per payment method, channel and employee
// is grouped by text keys in the order first met, so employees with the same name share a row.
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
    Sums hours[24];
    Sums weekdays[7];
    std::map<qint64, Sums> days;
    Ordered<ProductSums> products;
    Ordered<CategorySums> categories;
    qint64 lineRevenue = 0;
    Json discountChecks = Json::array();
    Ordered<qint64> discountsBy;
    qint64 discountTotal = 0;
    // Only a period with both ends has a length, and so a period before it to compare with. For a
    // report over seven days that is the seven days just before `fromMs`.
    const bool bounded = fromMs && toMs;
    const qint64 length = bounded ? *toMs - *fromMs : 0;
    for (const ReportReceipt &r : m_receipts) {
        // Must come before the check below, which skips exactly the receipts this comparison
        // needs.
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
        for (const ReportSaleLine &line : r.lines) {
            products.at(line.product).add(line);
            // This reference stays valid while the nested product table grows on the next lines.
            CategorySums &category = categories.at(line.category);
            category.totals.add(line);
            category.products.at(line.product).add(line);
            // Kept apart from the receipts' total because it is the amount before discounts; it is
            // the base for the category shares.
            lineRevenue += line.revenue;
        }
        // What follows feeds only the extended sections, so a basic report saves the work.
        if (!extended)
            continue;
        const qint64 day = businessDay(r.closedAtMs);
        // Time since the business day began, in whole hours. 20:30 UTC is 01:30 on the next
        // business day and so hour 1. Because businessDay rounds down, the result stays within 0
        // to 23, the bounds of the array.
        const qint64 hour = (r.closedAtMs + kBusinessOffsetMs - day * kDayMs) / (3600 * 1000LL);
        // Index 0 is Monday. Day 0 was a Thursday, hence the 3. The second modulo keeps days
        // before 1970 in range: day -4 gives -1, then 6, a Sunday.
        for (Sums *sums : {&hours[hour], &weekdays[((day + 3) % 7 + 7) % 7], &days[day]}) {
            sums->revenue += r.total;
            ++sums->orders;
        }
        if (r.discount > 0) {
            // Receipts stored without a subtotal get it back from what was paid and what was taken
            // off: 900 and 100 make 1000, a discount of 10 percent.
            const qint64 subtotal = r.subtotal > 0 ? r.subtotal : r.total + r.discount;
            discountChecks.push_back({{"number", r.number},
                                      {"employee", r.staffName.toStdString()},
                                      {"discount", r.discount},
                                      {"subtotal", subtotal},
                                      {"percent", percentOf(double(r.discount), double(subtotal))},
                                      {"at", isoUtc(r.closedAtMs)}});
            discountsBy.at(r.staffName) += r.discount;
            discountTotal += r.discount;
        }
    }

    Json byMethod = Json::array();
    for (const QString &method : methods.keys)
        byMethod.push_back({{"method", method.toStdString()}, {"amount", methods.values[method]}});
    Json byChannel = Json::array();
    for (const QString &key : channels.keys) {
        const ChannelSums &sums = channels.values[key];
        // The till's own channel has no aggregator. One that is not found is treated the same way:
        // no commission, net equal to gross, and no label.
        const Json aggregator = key == u"pos" ? Json() : aggregatorOf(service, locationId, key);
        const qint64 percent = aggregator.is_object() ? jsonAmount(aggregator, "commissionPercent") : 0;
        // 15 percent of a gross of 1000000 is 150000, which leaves 850000 net.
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
        // The commission is a flat 2 percent of the employee's revenue, so 4000000 gives 80000.
        // The extended rows are built in the same loop and therefore come in the same order.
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
               {"promotions", promotionRows}}},
             {"products", productRows(products)}};
    if (!extended)
        return out;
    // Without both bounds the `previous` key is left out rather than filled with zeros.
    Json overview{{"current", current.overview()}};
    if (bounded)
        overview["previous"] = previous.overview();
    // The order must match the weekday index worked out in the loop above, Monday first.
    static const char *weekdayNames[] = {"Понедельник", "Вторник", "Среда",      "Четверг",
                                         "Пятница",     "Суббота", "Воскресенье"};
    Json byHour = Json::array();
    // Hours and weekdays are listed even when empty, so their rows keep fixed positions; the list
    // of days holds only dates with receipts.
    for (int h = 0; h < 24; ++h)
        byHour.push_back({{"hour", h}, {"revenue", hours[h].revenue}, {"orders", hours[h].orders}});
    Json byWeekday = Json::array();
    for (int d = 0; d < 7; ++d)
        byWeekday.push_back(
            {{"label", weekdayNames[d]}, {"revenue", weekdays[d].revenue}, {"orders", weekdays[d].orders}});
    Json byDay = Json::array();
    // The map runs by day number, so the dates come out in ascending order whatever the order of
    // the receipts.
    for (const auto &[day, sums] : days) {
        // The day number already includes the business offset, so it is turned into a date by
        // plain counting and no time zone is applied again.
        byDay.push_back({{"date", QDate(1970, 1, 1).addDays(day).toString(Qt::ISODate).toStdString()},
                         {"revenue", sums.revenue},
                         {"orders", sums.orders}});
    }
    Json byEmployeeDiscounts = Json::array();
    for (const QString &name : discountsBy.keys)
        byEmployeeDiscounts.push_back(
            {{"name", name.toStdString()}, {"discounts", discountsBy.values[name]}});
    // addOperationsParts adds its further sections to this object, so it has to be in place before
    // that call.
    out["extended"] = {
        {"overview", overview},
        {"employees", extraEmployees},
        {"byHour", byHour},
        {"byWeekday", byWeekday},
        {"byDay", byDay},
        {"categories", categoryRows(categories, lineRevenue)},
        {"discounts",
         {{"total", discountTotal}, {"checks", discountChecks}, {"byEmployee", byEmployeeDiscounts}}},
        {"losses", losses(locationId, fromMs, toMs)}};
    return out;
}

// Splits the losses of the period into three lists, with the same half-open window as the
// receipts. Rows keep the order in which the losses were recorded and are not sorted by time.
Json ReportReceipts::losses(const QString &locationId, std::optional<qint64> fromMs,
                            std::optional<qint64> toMs) const
{
    Json cancellations = Json::array();
    Json deletions = Json::array();
    Json refunds = Json::array();
    qint64 cancelledTotal = 0;
    qint64 refundedTotal = 0;
    for (const ReportLoss &loss : m_losses) {
        if (loss.locationId != locationId || (fromMs && loss.atMs < *fromMs) || (toMs && loss.atMs >= *toMs))
            continue;
        Json row = Json::object();
        // Writes a key only when there is a value, so a return without a receipt has no `number`
        // instead of a false 0.
        const auto put = [&row](const char *key, const std::optional<qint64> &value) {
            if (value)
                row[key] = *value;
        };
        switch (loss.kind) {
        case ReportLoss::Kind::Cancellation:
            put("number", loss.number);
            row["by"] = loss.by.toStdString();
            row["total"] = loss.amount.value_or(0);
            row["at"] = isoUtc(loss.atMs);
            if (loss.reason)
                row["reason"] = loss.reason->toStdString();
            // An unknown amount counts as 0 both in the row and in the total, so the total always
            // equals the sum of the rows shown.
            cancelledTotal += loss.amount.value_or(0);
            cancellations.push_back(std::move(row));
            break;
        case ReportLoss::Kind::Deletion:
            row["product"] = loss.product.toStdString();
            row["quantity"] = quantityJson(loss.quantity);
            if (!loss.weightUnit.isEmpty())
                row["weightUnit"] = loss.weightUnit.toStdString();
            // Here an unknown amount leaves the key out, and deletions add to neither of the two
            // totals.
            put("amount", loss.amount);
            row["at"] = isoUtc(loss.atMs);
            put("number", loss.number);
            row["by"] = loss.by.toStdString();
            row["afterKitchen"] = loss.afterKitchen;
            if (loss.reason)
                row["reason"] = loss.reason->toStdString();
            deletions.push_back(std::move(row));
            break;
        case ReportLoss::Kind::Refund:
            put("number", loss.number);
            row["by"] = loss.by.toStdString();
            row["amount"] = loss.amount.value_or(0);
            row["at"] = isoUtc(loss.atMs);
            row["method"] = loss.method.toStdString();
            if (loss.reason)
                row["reason"] = loss.reason->toStdString();
            refundedTotal += loss.amount.value_or(0);
            // Moving the row out is fine because each loss builds its own.
            refunds.push_back(std::move(row));
            break;
        }
    }
    return Json{{"cancelledTotal", cancelledTotal},
                {"refundedTotal", refundedTotal},
                {"cancellations", std::move(cancellations)},
                {"deletions", std::move(deletions)},
                {"refunds", std::move(refunds)}};
}

} // namespace standin
