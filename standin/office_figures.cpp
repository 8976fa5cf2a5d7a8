// The cash flow and the dashboard, computed from what the stand-in holds:
// the paid receipts and their refunds, cancellations, the expenses register
// (org-wide rows included), the shifts' cash operations and the stock.
#include "office_figures.h"

#include "report_receipts.h"
#include "resource_store.h"
#include "routes.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QTimeZone>

#include <algorithm>
#include <map>

namespace standin {

namespace {

const QString kReportsView = QStringLiteral("reports.view");

// The business clock is a fixed UTC+5 (18000 seconds), whatever the machine's own time zone. A
// receipt closed at 20:30 UTC on 1 March is 01:30 on 2 March here and counts for that day.
QDate businessDay(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toOffsetFromUtc(18000).date();
}

// Uses the same offset as businessDay(), so a receipt closed just now falls on today even when the
// UTC date is still yesterday's.
QDate businessToday()
{
    return QDateTime::currentDateTimeUtc().toOffsetFromUtc(18000).date();
}

// A missing or unreadable time gives 0, which is a day in 1970 and so lies outside the usual
// periods.
qint64 msOf(const Json &object, const char *key)
{
    const QDateTime at = QDateTime::fromString(textOf(object, key), Qt::ISODateWithMs);
    return at.isValid() ? at.toMSecsSinceEpoch() : 0;
}

// Missing and non-numeric amounts count as 0. A fractional amount is rounded to the nearest whole,
// halves away from zero, so 1500.5 becomes 1501.
qint64 amountOf(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number())
        return 0;
    return it->is_number_integer() ? it->get<qint64>() : qint64(std::llround(it->get<double>()));
}

// The first and last business day of a period key; none for an unknown key.
std::optional<std::pair<QDate, QDate>> daysOfPeriod(const QString &period, const QDate &today,
                                                    const QDate &earliest)
{
    // The named periods count today as a full member. If today is 30 June, "week" is 24 to 30
    // June, seven days, and "month" is 1 to 30 June, thirty days rather than a calendar month.
    if (period == u"today")
        return std::pair{today, today};
    if (period == u"yesterday")
        return std::pair{today.addDays(-1), today.addDays(-1)};
    if (period == u"week")
        return std::pair{today.addDays(-6), today};
    if (period == u"month")
        return std::pair{today.addDays(-29), today};
    // Taking the smaller day keeps the range from being reversed if the earliest day lies after
    // today.
    if (period == u"all")
        return std::pair{std::min(earliest, today), today};
    return std::nullopt;
}

// The days a request names: a period key on the business clock, or `from`
// and `to` as calendar days, both included. Unreadable or reversed: none.
std::optional<std::pair<QDate, QDate>> requestedDays(const Request &request, const QDate &earliest)
{
    // Either date is enough to choose this branch, and the period key is then not read. With just
    // one of them given, the other parses as an invalid date and the request yields no days.
    if (request.query.hasQueryItem(QStringLiteral("from")) ||
        request.query.hasQueryItem(QStringLiteral("to"))) {
        const QDate from = QDate::fromString(request.queryValue(QStringLiteral("from")), Qt::ISODate);
        const QDate to = QDate::fromString(request.queryValue(QStringLiteral("to")), Qt::ISODate);
        if (!from.isValid() || !to.isValid() || from > to)
            return std::nullopt;
        return std::pair{from, to};
    }
    // A request with neither dates nor a period arrives here with an empty key, which matches
    // nothing and so also yields no days.
    return daysOfPeriod(request.queryValue(QStringLiteral("period")), businessToday(), earliest);
}

// The period as the service names it, in Russian, Uzbek or English (the
// other languages read Russian).
std::string periodLabel(const QString &period, const QDate &first, const QDate &last, const QString &locale)
{
    const QString lang = locale == u"uz" || locale == u"en" ? locale : QStringLiteral("ru");
    if (period == u"all")
        return str(lang == u"en"   ? QStringLiteral("All time")
                   : lang == u"uz" ? QStringLiteral("Butun davr")
                                   : QStringLiteral("За всё время"));
    const auto day = [](const QDate &d) { return d.toString(QStringLiteral("dd.MM.yyyy")); };
    // A single day is shown as its date alone, which covers "today" and "yesterday" as well as
    // equal from and to dates.
    if (first == last)
        return str(day(first));
    // daysTo() counts the steps between the days, so one is added to include both ends: 1 to 7
    // March is 6 steps and 7 days.
    const qint64 count = first.daysTo(last) + 1;
    const QString days = lang == u"en"   ? QStringLiteral("%1 days").arg(count)
                         : lang == u"uz" ? QStringLiteral("%1 kun").arg(count)
                                         : QStringLiteral("%1 дн.").arg(count);
    return str(day(first) + QStringLiteral(" – ") + day(last) + QStringLiteral(", ") + days);
}

// The caption of a payment method in the language asked; an aggregator by
// the label it was set up with.
QString methodLabel(const StandIn &service, const QString &location, const QString &method,
                    const QString &locale)
{
    const bool en = locale == u"en";
    const bool uz = locale == u"uz";
    if (method == u"cash")
        return en ? QStringLiteral("Cash") : uz ? QStringLiteral("Naqd") : QStringLiteral("Наличные");
    if (method == u"card" || method == u"card_terminal")
        return en ? QStringLiteral("Card") : uz ? QStringLiteral("Karta") : QStringLiteral("Карта");
    if (method == u"prepayment")
        return en   ? QStringLiteral("Prepayment")
               : uz ? QStringLiteral("Oldindan toʻlov")
                    : QStringLiteral("Предоплата");
    if (method == u"payme")
        return QStringLiteral("Payme");
    if (method == u"click")
        return QStringLiteral("Click");
    // value() returns a copy of the store, and binding it to a const reference keeps that copy
    // alive to the end of the function.
    const Json &store = service.state().value("store", Json::object());
    const std::string scope = location.toStdString();
    // On a const Json, operator[] requires the key to exist, so contains() has to come first.
    if (store.contains(scope) && store[scope].is_object()) {
        for (const Json &row : store[scope].value("aggregators", Json::array())) {
            if (textOf(row, "key") == method && !textOf(row, "label").isEmpty())
                return textOf(row, "label");
        }
    }
    // A key with no label of its own is shown as it is, so its column still has a caption.
    return method;
}

// Both ends belong to the period, as in the ranges made by daysOfPeriod() and requestedDays().
bool inDays(const QDate &day, const std::pair<QDate, QDate> &days)
{
    return day >= days.first && day <= days.second;
}

// The sums of one business day. cashIn is the cash part of income and cashRefunds the cash part of
// refunds, so they must not be added to those again. Outgoing sums are stored as they come and
// subtracted when the rows are built. Deposits and withdrawals move the drawer but do not enter
// the net figure.
struct Day
{
    std::map<QString, qint64> byMethod;
    qint64 income = 0;
    qint64 refunds = 0;
    qint64 expenses = 0;
    qint64 cashIn = 0;
    qint64 cashRefunds = 0;
    qint64 deposits = 0;
    qint64 withdrawals = 0;
};

// Sets where "all" begins. The search starts from today and looks at receipts alone: a location
// without any gets just today, and an older expense or cash operation does not widen the period.
QDate earliestDay(const StandIn &service, const QString &location)
{
    QDate earliest = businessToday();
    for (const ReportReceipt &r : const_cast<StandIn &>(service).reportReceipts().receipts()) {
        if (r.locationId == location)
            earliest = std::min(earliest, businessDay(r.closedAtMs));
    }
    return earliest;
}

// Makes an empty entry per day, adds receipts, refunds, expenses and cash operations to the day
// each belongs to, and then walks the days in order to build the rows, the running drawer figure
// and the totals. The sources are independent of each other, but all must be added before that
// walk.
Reply cashFlow(StandIn &service, const Request &request)
{
    const QString location = locationOf(request);
    const QString locale = request.queryValue(QStringLiteral("locale"));
    const std::optional<std::pair<QDate, QDate>> days =
        requestedDays(request, earliestDay(service, location));
    if (!days)
        return Reply::message(400, QStringLiteral("Неверный период"));
    // Each day becomes a row in the reply, so the length is bounded, for "all" as well. The limit
    // is a distance of 1098 days between the first and last day.
    if (days->first.daysTo(days->second) > 3 * 366)
        return Reply::message(400, QStringLiteral("Слишком длинный период"));
    std::map<QDate, Day> byDay;
    // Naming the key creates the entry, so days on which nothing happened still get a row of
    // zeros. The map keeps the days in ascending order, which the running figure below relies on.
    for (QDate d = days->first; d <= days->second; d = d.addDays(1))
        byDay[d];
    // The columns of the table, in the order in which the receipts first use them. A method not
    // used in the period gets no column.
    QStringList methods;
    const ReportReceipts &receipts = service.reportReceipts();
    for (const ReportReceipt &r : receipts.receipts()) {
        const QDate day = businessDay(r.closedAtMs);
        if (r.locationId != location || !inDays(day, *days))
            continue;
        Day &d = byDay[day];
        for (const auto &[method, amount] : r.payments) {
            // An aggregator's order is paid through the aggregator.
            const QString key = r.channel != u"pos" ? r.channel : method;
            if (!methods.contains(key))
                methods.append(key);
            d.byMethod[key] += amount;
            d.income += amount;
            // Compares the key and not the method: a cash payment on an aggregator's order goes to
            // the aggregator's column and does not count as cash in the drawer.
            if (key == u"cash")
                d.cashIn += amount;
        }
    }
    for (const ReportLoss &loss : receipts.losses()) {
        const QDate day = businessDay(loss.atMs);
        // A refund counts on the day it was made, not on the day of the sale, so a day can show
        // refunds without income. Cancellations are left out here and are counted on the
        // dashboard.
        if (loss.kind != ReportLoss::Kind::Refund || loss.locationId != location || !inDays(day, *days))
            continue;
        // A refund without an amount adds 0.
        byDay[day].refunds += loss.amount.value_or(0);
        if (loss.method == u"cash")
            byDay[day].cashRefunds += loss.amount.value_or(0);
    }
    // Expenses lower the net figure but not the drawer's movement, whose cash going out comes from
    // the shifts' operations below.
    for (const auto &[day, amount] : expensesOf(service, location)) {
        if (inDays(day, *days))
            byDay[day].expenses += amount;
    }
    for (const Json &shift : service.state().value("shifts", Json::array())) {
        if (textOf(shift, "locationId") != location)
            continue;
        for (const Json &op : shift.value("cashOps", Json::array())) {
            // An operation without a readable time is dated to 1970 by msOf(), so it normally
            // falls outside the period and is left out.
            const QDate day = businessDay(msOf(op, "at"));
            if (!inDays(day, *days))
                continue;
            const QString type = textOf(op, "type");
            // Any type other than these two counts as money taken out, including a missing one.
            if (type == u"deposit" || type == u"in")
                byDay[day].deposits += amountOf(op, "amount");
            else
                byDay[day].withdrawals += amountOf(op, "amount");
        }
    }

    Json methodRows = Json::array();
    for (const QString &key : methods)
        methodRows.push_back(
            {{"key", str(key)}, {"label", str(methodLabel(service, location, key, locale))}});
    Json dayRows = Json::array();
    Day total;
    qint64 running = 0;
    bool anyCash = false;
    // Goes through the days from first to last, so drawerRunning on each row holds the movements
    // up to and including that day.
    for (const auto &[day, d] : byDay) {
        Json byMethod = Json::object();
        // Each row carries the same set of methods, with 0 where the day has none, so a reader
        // need not handle missing keys.
        for (const QString &key : methods) {
            const auto it = d.byMethod.find(key);
            const qint64 amount = it == d.byMethod.end() ? 0 : it->second;
            byMethod[str(key)] = amount;
            total.byMethod[key] += amount;
        }
        // With 500 taken in cash, 100 refunded, 200 deposited and 50 withdrawn, the movement is
        // 550. The running figure starts from 0 on the period's first day: it shows the change
        // over the period, not what the drawer holds.
        const qint64 movement = d.cashIn - d.cashRefunds + d.deposits - d.withdrawals;
        running += movement;
        // Looks at the parts and not at the movement, since 100 put in and 100 taken out give a
        // movement of 0 although cash did move.
        anyCash = anyCash || d.cashIn || d.cashRefunds || d.deposits || d.withdrawals;
        dayRows.push_back({{"day", str(day.toString(Qt::ISODate))},
                           {"byMethod", byMethod},
                           {"income", d.income},
                           {"refunds", d.refunds},
                           {"expenses", d.expenses},
                           {"net", d.income - d.refunds - d.expenses},
                           {"cashIn", d.cashIn},
                           {"cashRefunds", d.cashRefunds},
                           {"deposits", d.deposits},
                           {"withdrawals", d.withdrawals},
                           {"drawerMovement", movement},
                           {"drawerRunning", running}});
        total.income += d.income;
        total.refunds += d.refunds;
        total.expenses += d.expenses;
        total.cashIn += d.cashIn;
        total.cashRefunds += d.cashRefunds;
        total.deposits += d.deposits;
        total.withdrawals += d.withdrawals;
    }
    Json totalsByMethod = Json::object();
    for (const QString &key : methods)
        totalsByMethod[str(key)] = total.byMethod[key];
    // A request by dates alone passes an empty key to periodLabel(), so the label spells out the
    // days.
    const bool custom = !request.query.hasQueryItem(QStringLiteral("period"));
    Json out{{"periodLabel", custom ? periodLabel(QString(), days->first, days->second, locale)
                                    : periodLabel(request.queryValue(QStringLiteral("period")), days->first,
                                                  days->second, locale)},
             {"methods", methodRows},
             {"days", dayRows},
             {"totals",
              {{"income", total.income},
               {"refunds", total.refunds},
               {"expenses", total.expenses},
               {"net", total.income - total.refunds - total.expenses},
               {"byMethod", totalsByMethod},
               {"cashIn", total.cashIn},
               {"cashRefunds", total.cashRefunds},
               {"deposits", total.deposits},
               {"withdrawals", total.withdrawals},
               {"drawerMovement", total.cashIn - total.cashRefunds + total.deposits - total.withdrawals}}},
             {"anyCash", anyCash}};
    return Reply::json(out);
}

// The headline figures of one period. The dashboard computes them twice, for the period asked for
// and for the one before it. cancelled is a number of cancellations, not an amount.
struct Figures
{
    qint64 revenue = 0;
    qint64 checks = 0;
    qint64 discounts = 0;
    qint64 cancelled = 0;
};

Figures figuresOf(const ReportReceipts &receipts, const QString &location,
                  const std::pair<QDate, QDate> &days)
{
    Figures f;
    for (const ReportReceipt &r : receipts.receipts()) {
        if (r.locationId != location || !inDays(businessDay(r.closedAtMs), days))
            continue;
        // Revenue is the sum of the receipts' totals; refunds are not subtracted from it, unlike
        // in the net figure of the cash flow.
        f.revenue += r.total;
        f.checks += 1;
        f.discounts += r.discount;
    }
    for (const ReportLoss &loss : receipts.losses()) {
        if (loss.kind == ReportLoss::Kind::Cancellation && loss.locationId == location &&
            inDays(businessDay(loss.atMs), days))
            f.cancelled += 1;
    }
    return f;
}

// Answers for one named period: headline figures beside those of the preceding period, sales by
// hour or day, and breakdowns by payment, category, product and employee. One pass over the
// receipts fills the breakdowns, which are then sorted and turned into rows. The dates from and to
// are not read here.
Reply dashboard(StandIn &service, const Request &request)
{
    const QString location = locationOf(request);
    const QString locale = request.queryValue(QStringLiteral("locale"));
    const QString period = request.queryValue(QStringLiteral("period"));
    const QDate today = businessToday();
    const std::optional<std::pair<QDate, QDate>> found = daysOfPeriod(period, today, today);
    // "all" is refused because the figures below are compared with an equally long period before.
    // The earliest day passed above therefore has no effect on the result.
    if (!found || period == u"all")
        return Reply::message(400, QStringLiteral("Неизвестный период"));
    const std::pair<QDate, QDate> days = *found;
    const qint64 length = days.first.daysTo(days.second) + 1;
    // The same number of days directly before the period: for 24 to 30 June the length is 7 and
    // the comparison runs from 17 to 23 June. For a single day it is the day before.
    const std::pair<QDate, QDate> before{days.first.addDays(-length), days.first.addDays(-1)};
    const ReportReceipts &receipts = service.reportReceipts();
    const Figures now = figuresOf(receipts, location, days);
    const Figures prev = figuresOf(receipts, location, before);
    const auto pair = [](qint64 a, qint64 b) { return Json{{"now", a}, {"prev", b}}; };
    const auto average = [](const Figures &f) {
        // No receipts give an average of 0 instead of a division by zero. Otherwise it is rounded
        // to the nearest whole: 100000 over 3 receipts is 33333.
        return f.checks ? qint64(std::llround(double(f.revenue) / double(f.checks))) : qint64(0);
    };

    const bool byHour = length == 1;
    std::map<int, qint64> hours;
    std::map<QDate, qint64> dayAmounts;
    // Days start at 0 so that a day without sales still gets its bucket. For a single day this map
    // stays empty and the hours are used instead.
    if (!byHour) {
        for (QDate d = days.first; d <= days.second; d = d.addDays(1))
            dayAmounts[d] = 0;
    }
    // Lists instead of maps, so entries stay in the order they first appear and the stable sorts
    // below keep that order among equal amounts.
    std::vector<std::pair<QString, qint64>> payments;
    std::vector<std::pair<QString, qint64>> categories;
    struct Product
    {
        double qty = 0;
        qint64 revenue = 0;
    };
    std::vector<std::pair<QString, Product>> products;
    struct Employee
    {
        qint64 checks = 0;
        qint64 revenue = 0;
    };
    std::vector<std::pair<QString, Employee>> employees;
    // Finds the entry for a key or appends one that starts at zero. The explicit reference return
    // type matters: with a plain auto the sums would go into a copy. Appending can move the list's
    // entries, so a reference must be used before the next call on the same list.
    const auto slot = [](auto &list, const QString &key) -> auto &
    {
        for (auto &entry : list) {
            if (entry.first == key)
                return entry.second;
        }
        list.push_back({key, {}});
        return list.back().second;
    };
    for (const ReportReceipt &r : receipts.receipts()) {
        const QDate day = businessDay(r.closedAtMs);
        if (r.locationId != location || !inDays(day, days))
            continue;
        if (byHour)
            hours[QDateTime::fromMSecsSinceEpoch(r.closedAtMs, Qt::UTC)
                      .toOffsetFromUtc(18000)
                      .time()
                      .hour()] += r.total;
        else
            dayAmounts[day] += r.total;
        // Uses the same key as the cash flow, so an aggregator's order appears under the
        // aggregator in both reports.
        for (const auto &[method, amount] : r.payments)
            slot(payments, r.channel != u"pos" ? r.channel : method) += amount;
        for (const ReportSaleLine &line : r.lines) {
            // Lines without a category are gathered under "-", so the categories' total still
            // includes them.
            slot(categories, line.category.isEmpty() ? QStringLiteral("-") : line.category) += line.revenue;
            Product &p = slot(products, line.product);
            p.qty += line.quantity;
            p.revenue += line.revenue;
        }
        // Grouped by the name on the receipt, so two employees with the same name share a row.
        // Receipts without a name go under "-".
        Employee &e = slot(employees, r.staffName.isEmpty() ? QStringLiteral("-") : r.staffName);
        e.checks += 1;
        e.revenue += r.total;
    }

    Json buckets = Json::array();
    // Covers the hours from the first sale to the last and fills the gaps: sales at 9 and 12 give
    // buckets 9, 10, 11 and 12, with 0 for 10 and 11. A day without receipts gives no buckets; the
    // check also guards begin() and rbegin() on an empty map.
    if (byHour && !hours.empty()) {
        for (int h = hours.begin()->first; h <= hours.rbegin()->first; ++h)
            buckets.push_back({{"label", std::to_string(h)}, {"amount", hours.count(h) ? hours[h] : 0}});
    }
    // Adds nothing for a single day, because dayAmounts was left empty then.
    for (const auto &[day, amount] : dayAmounts)
        buckets.push_back({{"label", str(day.toString(QStringLiteral("dd.MM")))}, {"amount", amount}});

    // Larger amounts come first. Products and employees need their own comparisons because their
    // second member is a struct.
    const auto byAmount = [](const auto &a, const auto &b) { return a.second > b.second; };
    std::stable_sort(payments.begin(), payments.end(), byAmount);
    std::stable_sort(categories.begin(), categories.end(), byAmount);
    Json paymentRows = Json::array();
    qint64 paymentsTotal = 0;
    for (const auto &[method, amount] : payments) {
        paymentRows.push_back({{"method", str(method)},
                               {"label", str(methodLabel(service, location, method, locale))},
                               {"amount", amount}});
        paymentsTotal += amount;
    }
    Json categoryRows = Json::array();
    qint64 categoriesTotal = 0;
    for (const auto &[name, revenue] : categories) {
        categoryRows.push_back({{"name", str(name)}, {"revenue", revenue}});
        categoriesTotal += revenue;
    }
    std::stable_sort(products.begin(), products.end(),
                     [](const auto &a, const auto &b) { return a.second.revenue > b.second.revenue; });
    Json productRows = Json::array();
    // Only the ten products with the highest revenue are listed, while the other breakdowns list
    // each entry.
    for (size_t i = 0; i < products.size() && i < 10; ++i)
        productRows.push_back({{"name", str(products[i].first)},
                               {"qty", products[i].second.qty},
                               {"revenue", products[i].second.revenue}});
    std::stable_sort(employees.begin(), employees.end(),
                     [](const auto &a, const auto &b) { return a.second.revenue > b.second.revenue; });
    Json employeeRows = Json::array();
    for (const auto &[name, e] : employees)
        employeeRows.push_back({{"name", str(name)}, {"checks", e.checks}, {"revenue", e.revenue}});

    Json lowStock = Json::array();
    for (const Json &item : ResourceStore(service, location, "stock").rows()) {
        const auto min = item.find("minQuantity");
        const auto balance = item.find("balance");
        // An item without a numeric minimum or balance cannot be judged and is left out.
        if (min == item.end() || !min->is_number() || balance == item.end() || !balance->is_number())
            continue;
        // Reaching the minimum already counts as low: with a minimum of 5, a balance of 5 is
        // listed and 5.1 is not.
        if (balance->get<double>() <= min->get<double>())
            lowStock.push_back({{"name", str(textOf(item, "name"))},
                                {"qty", *balance},
                                {"unit", str(unitLabel(textOf(item, "unit")))},
                                {"min", *min}});
    }

    Json out{{"periodLabel", periodLabel(period, days.first, days.second, locale)},
             {"kpis",
              {{"revenue", pair(now.revenue, prev.revenue)},
               {"checks", pair(now.checks, prev.checks)},
               {"avgCheck", pair(average(now), average(prev))},
               {"discounts", pair(now.discounts, prev.discounts)},
               {"cancelled", pair(now.cancelled, prev.cancelled)}}},
             {"buckets", buckets},
             {"byHour", byHour},
             {"payments", paymentRows},
             {"paymentsTotal", paymentsTotal},
             {"categories", categoryRows},
             {"categoriesTotal", categoriesTotal},
             {"topProducts", productRows},
             {"employees", employeeRows},
             {"lowStock", lowStock}};
    return Reply::json(out);
}

} // namespace

// The register's rows that concern the location (its own and the
// organisation's), each with its day and amount.
std::vector<std::pair<QDate, qint64>> expensesOf(const StandIn &service, const QString &location)
{
    // Goes through the scopes of the store and not just the location's own, because a row kept
    // under one location may name another one or the whole organisation.
    std::vector<std::pair<QDate, qint64>> out;
    const Json &store = service.state().value("store", Json::object());
    for (auto it = store.begin(); it != store.end(); ++it) {
        if (it.key() == "org" || !it->is_object() || !it->contains("expenses") ||
            !(*it)["expenses"].is_array())
            continue;
        for (const Json &row : (*it)["expenses"]) {
            const auto at = row.find("locationId");
            // A row without a locationId belongs to the scope it is stored under. A null one
            // concerns the whole organisation and counts in full for each location, so adding up
            // the locations' expenses would count it several times. Otherwise the id must match.
            const bool here =
                at == row.end() ? QString::fromStdString(it.key()) == location
                                : at->is_null() || (at->is_string() && textOf(row, "locationId") == location);
            if (!here)
                continue;
            // Written in local time, as the office writes it: its date is the day.
            const QDate day = QDate::fromString(textOf(row, "incurredAt").left(10), Qt::ISODate);
            // A row whose date cannot be read belongs to no day and is left out.
            if (day.isValid())
                out.push_back({day, amountOf(row, "amount")});
        }
    }
    return out;
}

// Turns a stored unit key into its Russian short form, in each locale. A unit not in the table is
// returned unchanged.
QString unitLabel(const QString &unit)
{
    static const QHash<QString, QString> labels{{QStringLiteral("kg"), QStringLiteral("кг")},
                                                {QStringLiteral("g"), QStringLiteral("г")},
                                                {QStringLiteral("l"), QStringLiteral("л")},
                                                {QStringLiteral("ml"), QStringLiteral("мл")},
                                                {QStringLiteral("pcs"), QStringLiteral("шт")}};
    return labels.value(unit, unit);
}

// Both handlers keep a reference to the service, so it must outlive its routes. Each checks the
// permission first and returns the refusal before any figure is computed.
void installOfficeFigures(StandIn &service)
{
    service.route("GET", QStringLiteral("/api/pos/{loc}/cash-flow"), [&service](Request &request) {
        if (auto no = denied(service, request, kReportsView))
            return *no;
        return cashFlow(service, request);
    });
    service.route("GET", QStringLiteral("/api/pos/{loc}/dashboard"), [&service](Request &request) {
        if (auto no = denied(service, request, kReportsView))
            return *no;
        return dashboard(service, request);
    });
}

} // namespace standin
