/*
 * Answers an accountant's request for a period's books, either as a prepared workbook or as one
 * sheet in CSV. The route handler checks rights, period, location and sheet key in that order, and
 * the sheet builder relies on those checks having passed. The builder reads receipts, losses,
 * per-location resource rows and shifts afresh on each call, keeps what the scope covers, and
 * turns it into text cells that are quoted and joined at the end. Nothing here changes the stored
 * state. Amounts stay integers in minor units until the moment a cell is written, so sums carry no
 * rounding.
 */
#include "accountant_export.h"

#include "report_receipts.h"
#include "resource_store.h"
#include "routes.h"
#include "workbook_bytes.h"

#include <QDateTime>
#include <QStringList>
#include <QTimeZone>

#include <map>

namespace standin {

namespace {

// The keys a CSV request may name. A new sheet needs an entry here and a branch in exportSheetOf;
// a key with no branch there would come out as a sheet without header or rows.
const QStringList kExportSheets{
    QStringLiteral("summary"),       QStringLiteral("sales"),    QStringLiteral("purchases"),
    QStringLiteral("writeoffs"),     QStringLiteral("expenses"), QStringLiteral("payroll"),
    QStringLiteral("payrollMonths"), QStringLiteral("cash"),     QStringLiteral("cogs")};

// The business day is the calendar date at UTC+5 (18000 seconds), whatever the machine's own zone.
// 19:30 UTC on 1 March is 00:30 on 2 March, so it belongs to 2 March.
QDate exportBusinessDay(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toOffsetFromUtc(18000).date();
}

// The text's own form decides: "2024-03-01T20:30:00Z" gives 2 March, while "2024-03-01T20:30:00"
// without a zone gives 1 March. Unreadable text gives an invalid date, which sorts before every
// valid one, so ExportScope::covers turns it down.
QDate exportDayOf(const Json &object, const char *key)
{
    const QString text = textOf(object, key);
    const QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    // An instant falls on its business day; a local date-time on its own date.
    if (at.isValid() && at.timeSpec() != Qt::LocalTime)
        return exportBusinessDay(at.toMSecsSinceEpoch());
    return QDate::fromString(text.left(10), Qt::ISODate);
}

// Minor units as whole units with a decimal comma: 150050 → "1500,50".
QString exportMoney(qint64 minor)
{
    // The sign is taken off first because integer division would lose it: -50 / 100 is 0, yet the
    // cell must read "-0,50".
    const QString sign = minor < 0 ? QStringLiteral("-") : QString();
    const qint64 a = minor < 0 ? -minor : minor;
    return sign + QString::number(a / 100) + u',' + QString::number(a % 100).rightJustified(2, u'0');
}

// Twelve significant digits hide binary noise, so 0.1 + 0.2 is written "0,3", and trailing zeros
// are dropped. From 1e12 upwards the 'g' format switches to an exponent.
QString exportNumber(double value)
{
    return QString::number(value, 'g', 12).replace(u'.', u',');
}

// A field of the file: quoted when it holds the separator, a quote or a line break.
QString csvField(const QString &text)
{
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    // An inner quote is doubled before the field is wrapped, so 5" pipe becomes "5"" pipe".
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// A sheet as text cells. The rows must follow the header's column order, since nothing checks that
// their lengths agree.
struct ExportSheet
{
    QStringList header;
    QList<QStringList> rows;

    QByteArray csv() const
    {
        QStringList lines;
        // The header goes through the same quoting as the rows, and a sheet with no rows still
        // yields its header line.
        for (const QStringList &cells : QList<QStringList>{header} + rows) {
            QStringList fields;
            for (const QString &cell : cells)
                fields.append(csvField(cell));
            lines.append(fields.join(u';'));
        }
        return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    }
};

struct ExportScope
{
    QDate from;
    QDate to;
    QString location; // "all" or an id

    // Both ends of the period count, so from equal to to covers one full day.
    bool covers(const QDate &day, const QString &at) const
    {
        return day >= from && day <= to && (location == u"all" || at == location);
    }
};

// Falls back to the id when the staff list has no such member, so the row still shows whom it
// concerns.
QString exportNameOf(const StandIn &service, const QString &userId)
{
    const Json *member = service.staffById(userId);
    return member ? textOf(*member, "name") : userId;
}

// Resource rows are kept per location, so "all" has to be spread into ids before a ResourceStore
// can be opened. A single id is returned unchecked, as the handler has already looked it up.
QStringList exportLocationIds(const StandIn &service, const ExportScope &scope)
{
    if (scope.location != u"all")
        return {scope.location};
    QStringList out;
    for (const Json &location : service.state().value("locations", Json::array()))
        out.append(textOf(location, "id"));
    return out;
}

// Builds one sheet for a key from kExportSheets. The payroll right isn't tested here, so the
// caller must do that before asking for either payroll sheet.
ExportSheet exportSheetOf(StandIn &service, const QString &key, const ExportScope &scope)
{
    const ReportReceipts &receipts = service.reportReceipts();
    ExportSheet s;
    if (key == u"summary" || key == u"sales" || key == u"cogs") {
        struct Day
        {
            qint64 checks = 0, revenue = 0, discounts = 0, cost = 0;
        };
        // These three sheets share one pass over the receipts. The map keeps the days in ascending
        // order, and a day without receipts gets no row.
        std::map<QDate, Day> days;
        for (const ReportReceipt &r : receipts.receipts()) {
            const QDate day = exportBusinessDay(r.closedAtMs);
            if (!scope.covers(day, r.locationId))
                continue;
            // The first receipt of a day creates its entry with all sums at zero.
            Day &d = days[day];
            d.checks += 1;
            d.revenue += r.total;
            d.discounts += r.discount;
            for (const ReportSaleLine &line : r.lines)
                d.cost += line.cost;
        }
        if (key == u"sales") {
            s.header = {QStringLiteral("Дата"), QStringLiteral("Чеков"), QStringLiteral("Выручка"),
                        QStringLiteral("Скидки")};
            for (const auto &[day, d] : days)
                s.rows.append({day.toString(QStringLiteral("dd.MM.yyyy")), QString::number(d.checks),
                               exportMoney(d.revenue), exportMoney(d.discounts)});
        } else if (key == u"cogs") {
            s.header = {QStringLiteral("Дата"), QStringLiteral("Выручка"), QStringLiteral("Себестоимость")};
            for (const auto &[day, d] : days)
                s.rows.append({day.toString(QStringLiteral("dd.MM.yyyy")), exportMoney(d.revenue),
                               exportMoney(d.cost)});
        } else {
            qint64 revenue = 0, cost = 0, refunds = 0, expenses = 0;
            for (const auto &[day, d] : days) {
                revenue += d.revenue;
                cost += d.cost;
            }
            // Only refunds are taken off the revenue; cancellations and deletions are passed over.
            // A refund without an amount counts as zero.
            for (const ReportLoss &loss : receipts.losses()) {
                if (loss.kind == ReportLoss::Kind::Refund &&
                    scope.covers(exportBusinessDay(loss.atMs), loss.locationId))
                    refunds += loss.amount.value_or(0);
            }
            // The expenses are filtered just as on the expenses sheet, so for the same scope the
            // two agree.
            for (const QString &id : exportLocationIds(service, scope)) {
                for (const Json &row : ResourceStore(service, id, "expenses").rows()) {
                    if (scope.covers(exportDayOf(row, "incurredAt"), id))
                        expenses += row.value("amount", qint64(0));
                }
            }
            s.header = {QStringLiteral("Показатель"), QStringLiteral("Сумма")};
            // With revenue 100000, refunds 5000, cost 30000 and expenses 20000 the last row is
            // 45000, written "450,00". Payroll entries take no part in it, so a user without the
            // payroll right can be given this sheet.
            s.rows = {{QStringLiteral("Выручка"), exportMoney(revenue)},
                      {QStringLiteral("Возвраты"), exportMoney(refunds)},
                      {QStringLiteral("Себестоимость"), exportMoney(cost)},
                      {QStringLiteral("Расходы"), exportMoney(expenses)},
                      {QStringLiteral("Итого"), exportMoney(revenue - refunds - cost - expenses)}};
        }
    } else if (key == u"purchases") {
        s.header = {QStringLiteral("Дата"),    QStringLiteral("Номер"),      QStringLiteral("Поставщик"),
                    QStringLiteral("Позиция"), QStringLiteral("Количество"), QStringLiteral("Цена")};
        for (const QString &id : exportLocationIds(service, scope)) {
            for (const Json &order : ResourceStore(service, id, "purchaseOrders").rows()) {
                const QDate day = exportDayOf(order, "receivedAt");
                // An order counts on the day it was received, and only once its status says so.
                if (textOf(order, "status") != u"received" || !scope.covers(day, id))
                    continue;
                // Each order line becomes a row that repeats the order's date, number and
                // supplier; an order without lines leaves no row.
                for (const Json &line : order.value("lines", Json::array()))
                    s.rows.append({day.toString(QStringLiteral("dd.MM.yyyy")), textOf(order, "number"),
                                   textOf(order.value("supplier", Json::object()), "name"),
                                   textOf(line, "name"), exportNumber(line.value("receivedQuantity", 0.0)),
                                   exportNumber(line.value("unitCost", 0.0))});
            }
        }
    } else if (key == u"writeoffs") {
        s.header = {QStringLiteral("Дата"), QStringLiteral("Позиция"), QStringLiteral("Количество"),
                    QStringLiteral("Причина")};
        for (const ReportLoss &loss : receipts.losses()) {
            // Deleted items are what this sheet calls write-offs; refunds and cancellations are
            // skipped.
            if (loss.kind != ReportLoss::Kind::Deletion ||
                !scope.covers(exportBusinessDay(loss.atMs), loss.locationId))
                continue;
            s.rows.append({exportBusinessDay(loss.atMs).toString(QStringLiteral("dd.MM.yyyy")), loss.product,
                           exportNumber(loss.quantity), loss.reason.value_or(QString())});
        }
    } else if (key == u"expenses") {
        s.header = {QStringLiteral("Дата"), QStringLiteral("Категория"), QStringLiteral("Сумма"),
                    QStringLiteral("Комментарий")};
        for (const QString &id : exportLocationIds(service, scope)) {
            for (const Json &row : ResourceStore(service, id, "expenses").rows()) {
                const QDate day = exportDayOf(row, "incurredAt");
                if (scope.covers(day, id))
                    s.rows.append({day.toString(QStringLiteral("dd.MM.yyyy")), textOf(row, "category"),
                                   exportMoney(row.value("amount", qint64(0))), textOf(row, "note")});
            }
        }
    } else if (key == u"payroll" || key == u"payrollMonths") {
        // Filled only for payrollMonths. The key sorts by month, then by name, and amounts from
        // several locations for the same pair add up in one row.
        std::map<std::pair<QString, QString>, qint64> months;
        s.header =
            key == u"payroll"
                ? QStringList{QStringLiteral("Месяц"), QStringLiteral("Сотрудник"), QStringLiteral("Вид"),
                              QStringLiteral("Сумма"), QStringLiteral("Комментарий")}
                : QStringList{QStringLiteral("Месяц"), QStringLiteral("Сотрудник"), QStringLiteral("Сумма")};
        for (const QString &id : exportLocationIds(service, scope)) {
            for (const Json &entry : ResourceStore(service, id, "payroll").rows()) {
                const QString month = textOf(entry, "periodMonth");
                // A month such as "2024-02" becomes its first day; text that makes no valid date
                // is dropped by the next test.
                const QDate first = QDate::fromString(month + QStringLiteral("-01"), Qt::ISODate);
                // A month counts in full as soon as it touches the period. For 2024-02 the last
                // day is 1 March less one day, 29 February, so a period starting on 29 February
                // still takes the whole month.
                if (!first.isValid() || first.addMonths(1).addDays(-1) < scope.from || first > scope.to)
                    continue;
                const QString who = exportNameOf(service, textOf(entry, "employeeId"));
                const qint64 amount = entry.value("amount", qint64(0));
                if (key == u"payroll")
                    s.rows.append(
                        {month, who, textOf(entry, "kind"), exportMoney(amount), textOf(entry, "note")});
                else
                    months[{month, who}] += amount;
            }
        }
        // Adds nothing for the payroll sheet, where the map has stayed empty.
        for (const auto &[monthWho, amount] : months)
            s.rows.append({monthWho.first, monthWho.second, exportMoney(amount)});
    } else if (key == u"cash") {
        s.header = {QStringLiteral("Дата"),   QStringLiteral("Операция"), QStringLiteral("Приход"),
                    QStringLiteral("Расход"), QStringLiteral("Кто"),      QStringLiteral("Комментарий")};
        std::map<QDate, qint64> sales;
        for (const ReportReceipt &r : receipts.receipts()) {
            const QDate day = exportBusinessDay(r.closedAtMs);
            if (!scope.covers(day, r.locationId))
                continue;
            // A receipt may be paid by several methods, and only its cash part goes into the day's
            // sum.
            for (const auto &[method, amount] : r.payments) {
                if (method == u"cash")
                    sales[day] += amount;
            }
        }
        // The daily cash sales come first, one row a day, and the cash operations follow in shift
        // order, so the sheet as a whole isn't sorted by date.
        for (const auto &[day, amount] : sales)
            s.rows.append({day.toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("Продажи наличными"),
                           exportMoney(amount), exportMoney(0), QString(), QString()});
        for (const Json &shift : service.state().value("shifts", Json::array())) {
            for (const Json &op : shift.value("cashOps", Json::array())) {
                // An operation is dated by its own time, not by its shift's, so a shift that runs
                // past midnight can spread over two days.
                const QDate day = exportDayOf(op, "at");
                if (!scope.covers(day, textOf(shift, "locationId")))
                    continue;
                const QString type = textOf(op, "type");
                // Two spellings mean money put in; any other type is written as money taken out.
                const bool in = type == u"deposit" || type == u"in";
                const qint64 amount = op.value("amount", qint64(0));
                // The amount fills one column and the other gets zero: a deposit of 5000 gives
                // "50,00" and "0,00".
                s.rows.append({day.toString(QStringLiteral("dd.MM.yyyy")),
                               in ? QStringLiteral("Внесение") : QStringLiteral("Изъятие"),
                               exportMoney(in ? amount : 0), exportMoney(in ? 0 : amount),
                               exportNameOf(service, textOf(op, "userId")), textOf(op, "comment")});
            }
        }
    }
    return s;
}

// Reads the user from the query's userId. An owner passes by role alone, and an unknown user holds
// nothing.
bool exportHoldsPayroll(const StandIn &service, const Request &request)
{
    const Json *member = service.staffById(request.queryValue(QStringLiteral("userId")));
    if (!member)
        return false;
    if (textOf(*member, "role") == u"owner")
        return true;
    for (const Json &p : member->value("permissions", Json::array())) {
        // The type is tested first because get<std::string> throws on a value that isn't a string.
        if (p.is_string() && p.get<std::string>() == "payroll.manage")
            return true;
    }
    return false;
}

} // namespace

// The handler keeps a reference to the service, so the service must outlive the route.
void installAccountantExport(StandIn &service)
{
    service.route("GET", QStringLiteral("/api/pos/{loc}/accountant-export"), [&service](Request &request) {
        if (auto no = denied(service, request, QStringLiteral("reports.view")))
            return *no;
        if (auto no = denied(service, request, QStringLiteral("expenses.manage")))
            return *no;
        const bool payroll = exportHoldsPayroll(service, request);
        // Answered before the period is read, so a meta request needs neither dates nor a
        // location.
        if (request.queryValue(QStringLiteral("meta")) == u"1") {
            Json locations = Json::array();
            for (const Json &location : service.state().value("locations", Json::array()))
                locations.push_back(
                    {{"id", location.value("id", Json())}, {"name", location.value("name", Json())}});
            return Reply::json(Json{{"locations", locations}, {"includePayroll", payroll}});
        }
        const QDate from = QDate::fromString(request.queryValue(QStringLiteral("from")), Qt::ISODate);
        const QDate to = QDate::fromString(request.queryValue(QStringLiteral("to")), Qt::ISODate);
        // An unreadable or missing date is refused along with a reversed period, so the code below
        // can rely on from <= to.
        if (!from.isValid() || !to.isValid() || from > to)
            return Reply::message(400, QStringLiteral("Неверный период"));
        const QString location = request.queryValue(QStringLiteral("location"));
        bool known = location == u"all";
        for (const Json &row : service.state().value("locations", Json::array()))
            known = known || textOf(row, "id") == location;
        if (!known)
            return Reply::message(404, QStringLiteral("Точка не найдена"));
        if (request.queryValue(QStringLiteral("format")) == u"csv") {
            const QString sheet = request.queryValue(QStringLiteral("sheet"));
            if (!kExportSheets.contains(sheet))
                return Reply::message(400, QStringLiteral("Неизвестный лист"));
            // The prefix catches both payroll sheets. This comes after the test for a known key,
            // so no other key can reach it.
            if (sheet.startsWith(u"payroll") && !payroll)
                return Reply::message(403, QStringLiteral("Недостаточно прав"));
            return Reply{200,
                         exportSheetOf(service, sheet, {from, to, location}).csv(),
                         {{"Content-Type", "text/csv; charset=utf-8"}}};
        }
        // Any format other than "csv" ends here, after the same checks of period and location.
        return Reply{200,
                     workbookBytes(QStringLiteral("accountant")),
                     {{"Content-Type", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"}}};
    });
}

} // namespace standin
