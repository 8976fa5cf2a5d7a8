/*
 * Turns the service's cash-flow answer into display texts: four tiles, the by-day table and, when
 * the period had cash, the drawer table. The constructor does all the work in one pass, and
 * afterwards the object is only read. Small readers at the top take members out of the JSON and
 * turn a missing or mistyped one into 0, an empty text or an empty list, so the builders need no
 * checks of their own. Each builder appends columns first and then rows, and every row must hold
 * its cells in the order and number of the columns, separately for the narrow and the wide layout.
 */
#include "office/cash_flow_report.h"

#include "i18n/cash_flow_l.h"
#include "office/office_rules.h"
#include "shell/business_day.h"

namespace velk::office {

namespace {

// An amount of the answer; 0 when missing or not a number.
double amountOf(const Json &object, const char *key)
{
    if (!object.is_object())
        return 0;
    const auto it = object.find(key);
    // Whole and fractional numbers both pass; a number sent as text, such as "12", counts as 0.
    return it != object.end() && it->is_number() ? it->get<double>() : 0;
}

// Returns a reference into `object`, or to a shared null that lives as long as the program. Calls
// can therefore be chained, a missing outer member simply giving a missing inner one, but the
// result must not outlive the answer it was read from.
const Json &memberOf(const Json &object, const char *key)
{
    static const Json none;
    if (!object.is_object())
        return none;
    const auto it = object.find(key);
    return it != object.end() ? *it : none;
}

QString textOf(const Json &object, const char *key)
{
    const Json &value = memberOf(object, key);
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// A zero that rounds to no minor unit prints as "-" as a plain 0 does.
bool isZero(double minor)
{
    // Rounds halves away from zero: 0.4 is a zero here, while 0.5 and -0.5 are not.
    return std::llround(minor) == 0;
}

// A payment method's column: `key` finds its amount in a `byMethod` object, `label` is its header.
struct Method
{
    std::string key;
    QString label;
};

QList<Method> methodsOf(const Json &answer)
{
    QList<Method> out;
    const Json &methods = memberOf(answer, "methods");
    if (!methods.is_array())
        return out;
    for (const Json &method : methods) {
        const Json &key = memberOf(method, "key");
        // Without a text key no amount could be looked up, so the method gets no column. A missing
        // label keeps the column, with an empty header.
        if (key.is_string())
            out.append({key.get<std::string>(), textOf(method, "label")});
    }
    return out;
}

// The answer's days, read in place: a long period holds thousands.
const Json &daysOf(const Json &answer)
{
    static const Json none = Json::array();
    const Json &days = memberOf(answer, "days");
    return days.is_array() ? days : none;
}

} // namespace

CashFlowReport::CashFlowReport(const Json &answer, const QString &currency, const CashFlowL &texts,
                               bool narrow)
    : m_currency(currency)
{
    const Json &totals = memberOf(answer, "totals");
    const double net = amountOf(totals, "net");
    // Refunds and expenses arrive as positive amounts and are negated here. The net is tested
    // after rounding, so -0.4 stays plain and -0.5, which rounds to -1, is red.
    m_tiles = {{texts.incomeLabel, money(amountOf(totals, "income"))},
               {texts.refundsLabel, money(-amountOf(totals, "refunds"))},
               {texts.expensesLabel, money(-amountOf(totals, "expenses"))},
               {texts.periodNetLabel, money(net), std::llround(net) < 0}};
    buildByDay(answer, texts, narrow);
    const Json &anyCash = memberOf(answer, "anyCash");
    // Only a JSON true builds the drawer; a 1 or the text "true" leaves it unset.
    if (anyCash.is_boolean() && anyCash.get<bool>())
        buildDrawer(answer, texts, narrow);
}

QString CashFlowReport::dayLabel(const QString &key, const CashFlowL &texts)
{
    const std::optional<int> weekday = shell::weekdayOfKey(key);
    const QStringList names = texts.weekdays.split(u',');
    // The names come from one comma-separated text. Unless it splits into exactly seven, indexing
    // by weekday could run past the end, so the raw key is shown instead.
    if (!weekday || names.size() != 7)
        return key;
    // The weekday counts from 1 and the list from 0: weekday 5 takes names[4].
    return names[*weekday - 1] + QStringLiteral(", ") + shell::ddmm(key);
}

QString CashFlowReport::money(double minor) const
{
    return officeMoney(minor, m_currency);
}

QString CashFlowReport::negated(double minor) const
{
    return isZero(minor) ? QStringLiteral("-") : money(-minor);
}

// Wide rows have five cells plus one for each method, so two methods make seven; narrow rows have
// three: date, income and net. A column added here needs a cell in the day rows and in the totals
// row alike.
void CashFlowReport::buildByDay(const Json &answer, const CashFlowL &t, bool narrow)
{
    const QList<Method> methods = methodsOf(answer);
    const Json &days = daysOf(answer);
    const Json &totals = memberOf(answer, "totals");
    m_hasDays = !days.empty();

    Table &table = m_byDay;
    table.columns.append({t.dateLabel, 4, false});
    if (!narrow) {
        for (const Method &method : methods)
            table.columns.append({method.label});
    }
    table.columns.append({t.incomeLabel});
    if (!narrow) {
        table.columns.append({t.refundsLabel});
        table.columns.append({t.expensesLabel});
    }
    table.columns.append({t.dayNetLabel});

    // Serves day rows and the totals, which both carry a `byMethod` object; a method missing there
    // reads as 0.
    const auto byMethod = [](const Json &row, const std::string &key) {
        return amountOf(memberOf(row, "byMethod"), key.c_str());
    };
    for (const Json &day : days) {
        Row row;
        row.cells.append({dayLabel(textOf(day, "day"), t)});
        const double net = amountOf(day, "net");
        if (narrow) {
            // The columns the phone layout lacks become "label amount" pairs on the second line,
            // with zero amounts left out.
            QStringList pairs;
            for (const Method &method : methods) {
                const double amount = byMethod(day, method.key);
                if (!isZero(amount))
                    pairs.append(method.label + u' ' + money(amount));
            }
            if (const double refunds = amountOf(day, "refunds"); !isZero(refunds))
                pairs.append(t.refundsLabel + u' ' + money(-refunds));
            if (const double expenses = amountOf(day, "expenses"); !isZero(expenses))
                pairs.append(t.expensesLabel + u' ' + money(-expenses));
            // Set even when there are no pairs: the second line is then present but empty.
            row.sub = pairs.join(QStringLiteral(" · "));
            row.cells.append({money(amountOf(day, "income"))});
        } else {
            for (const Method &method : methods) {
                const double amount = byMethod(day, method.key);
                row.cells.append({isZero(amount) ? QStringLiteral("-") : money(amount)});
            }
            row.cells.append({money(amountOf(day, "income"))});
            // The second value of a cell is grey, the third is red.
            row.cells.append({negated(amountOf(day, "refunds")), true});
            row.cells.append({negated(amountOf(day, "expenses")), true});
        }
        row.cells.append({money(net), false, std::llround(net) < 0});
        table.rows.append(row);
    }
    // With a single day the totals would only repeat its row. The figures are read from `totals`,
    // not added up from the rows above.
    if (days.size() > 1) {
        Row row;
        row.strong = true;
        row.cells.append({t.totalLabel});
        if (!narrow) {
            // A method without sales prints as a zero amount here, not as the "-" of the day rows.
            for (const Method &method : methods)
                row.cells.append({money(byMethod(totals, method.key))});
        }
        row.cells.append({money(amountOf(totals, "income"))});
        if (!narrow) {
            row.cells.append({negated(amountOf(totals, "refunds"))});
            row.cells.append({negated(amountOf(totals, "expenses"))});
        }
        const double net = amountOf(totals, "net");
        row.cells.append({money(net), false, std::llround(net) < 0});
        table.rows.append(row);
    }
}

// Follows the same column rule as buildByDay: seven cells in a wide row, three in a narrow one.
void CashFlowReport::buildDrawer(const Json &answer, const CashFlowL &t, bool narrow)
{
    const Json &days = daysOf(answer);
    const Json &totals = memberOf(answer, "totals");
    Table table;
    table.columns.append({t.dateLabel, 4, false});
    if (!narrow) {
        table.columns.append({t.cashSalesLabel});
        table.columns.append({t.cashRefundsLabel});
        table.columns.append({t.depositsLabel});
        table.columns.append({t.withdrawalsLabel});
    }
    table.columns.append({t.movementLabel});
    table.columns.append({t.runningTotalLabel});

    // For money coming in, whose sign is kept; negated() does the same for money going out.
    const auto dashOrMoney = [this](double minor) {
        return isZero(minor) ? QStringLiteral("-") : money(minor);
    };
    for (const Json &day : days) {
        Row row;
        row.cells.append({dayLabel(textOf(day, "day"), t)});
        const double cashIn = amountOf(day, "cashIn");
        const double cashRefunds = amountOf(day, "cashRefunds");
        const double deposits = amountOf(day, "deposits");
        const double withdrawals = amountOf(day, "withdrawals");
        if (narrow) {
            QStringList pairs;
            if (!isZero(cashIn))
                pairs.append(t.cashSalesLabel + u' ' + money(cashIn));
            if (!isZero(cashRefunds))
                pairs.append(t.cashRefundsLabel + u' ' + money(-cashRefunds));
            if (!isZero(deposits))
                pairs.append(t.depositsLabel + u' ' + money(deposits));
            if (!isZero(withdrawals))
                pairs.append(t.withdrawalsLabel + u' ' + money(-withdrawals));
            row.sub = pairs.join(QStringLiteral(" · "));
        } else {
            row.cells.append({dashOrMoney(cashIn)});
            row.cells.append({negated(cashRefunds)});
            row.cells.append({dashOrMoney(deposits)});
            row.cells.append({negated(withdrawals)});
        }
        const double movement = amountOf(day, "drawerMovement");
        row.cells.append({money(movement), false, std::llround(movement) < 0});
        // The running total comes from the service with each day, so nothing is carried from row
        // to row here.
        row.cells.append({money(amountOf(day, "drawerRunning"))});
        table.rows.append(row);
    }
    if (days.size() > 1) {
        Row row;
        row.strong = true;
        row.cells.append({t.totalLabel});
        if (!narrow) {
            row.cells.append({money(amountOf(totals, "cashIn"))});
            row.cells.append({negated(amountOf(totals, "cashRefunds"))});
            row.cells.append({money(amountOf(totals, "deposits"))});
            row.cells.append({negated(amountOf(totals, "withdrawals"))});
        }
        // The period's movement is a balance, not a loss: never red.
        row.cells.append({money(amountOf(totals, "drawerMovement"))});
        // A running total has no sum over the period; the empty cell keeps the row as long as the
        // columns.
        row.cells.append({QString()});
        table.rows.append(row);
    }
    // Set only once the table is complete, since a present drawer is what tells the page to show
    // one.
    m_drawer = std::move(table);
}

} // namespace velk::office
