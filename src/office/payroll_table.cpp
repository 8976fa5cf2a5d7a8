/*
 * Builds the payroll table's header and lines from the service's rows. Each row that passes the
 * search is read into a Sums, which is both formatted for its own line and added to the running
 * total behind the last line. The wide flag has to be the same for the captions and the lines,
 * since it decides how many money cells there are and in what order.
 */
#include "office/payroll_table.h"

#include "core/numbers/format.h"
#include "core/office_widget_rules.h"
#include "office/payroll_figures.h"
#include "office/stock_captions.h"

namespace velk::office {

namespace {

struct Sums
{
    qint64 accrued = 0;
    qint64 bonuses = 0;
    qint64 fines = 0;
    qint64 payouts = 0;
    qint64 advances = 0;
    qint64 balance = 0;

    void add(const Sums &other)
    {
        accrued += other.accrued;
        bonuses += other.bonuses;
        fines += other.fines;
        payouts += other.payouts;
        advances += other.advances;
        balance += other.balance;
    }
};

Sums sumsOf(const Json &row)
{
    // Filled by position, so this order must follow the fields of Sums; all are qint64, and a swap
    // would compile unnoticed.
    return {payrollBase(row),
            payrollIntOf(row, "bonuses"),
            payrollIntOf(row, "fines"),
            payrollIntOf(row, "payouts"),
            payrollIntOf(row, "advances"),
            payrollIntOf(row, "balance")};
}

QStringList figuresOf(const Sums &s, bool wide, const QString &currency)
{
    // Fines are shown as they are counted, without a sign.
    const auto money = [&](qint64 v) { return wide ? formatMoney(v) + u' ' + currency : formatMoney(v); };
    const auto optional = [&](qint64 v) { return v == 0 ? QString() : money(v); };
    if (wide) {
        return {money(s.accrued),    optional(s.bonuses),  optional(s.fines),
                optional(s.payouts), optional(s.advances), money(s.balance)};
    }
    // Three cells against six in the wide layout. Payouts of 300 and advances of 200 show as one
    // 500.
    return {money(s.accrued), optional(s.payouts + s.advances), money(s.balance)};
}

} // namespace

QStringList PayrollTable::captions(const PayrollL &l, bool wide)
{
    if (wide)
        return {l.employee, l.accrued, l.bonuses, l.fines, l.paid, l.advances, l.toPay};
    return {l.employee, l.accrued, l.paid, l.toPay};
}

QList<PayrollTableLine> PayrollTable::lines(const Json &rows, const QString &query, bool wide,
                                            const QString &currency, const PayrollL &l)
{
    QList<PayrollTableLine> out;
    if (!rows.is_array())
        return out;
    Sums total;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Json &row = rows[i];
        const QString name = memberText(row, "name");
        if (!officeSearchMatch(query, {name}))
            continue;
        // The total adds the already rounded figures, not the raw ones.
        const Sums sums = sumsOf(row);
        total.add(sums);
        // The row index counts the unfiltered answer, so it still finds the employee when the
        // search has dropped earlier rows.
        out.append(PayrollTableLine{.name = name,
                                    .hours = payrollHours(l, payrollIntOf(row, "minutes")),
                                    .figures = figuresOf(sums, wide, currency),
                                    .negative = sums.balance < 0,
                                    .row = int(i)});
    }
    if (out.isEmpty())
        return out;
    out.append(PayrollTableLine{.name = l.total,
                                .figures = figuresOf(total, wide, currency),
                                .negative = total.balance < 0,
                                .total = true});
    return out;
}

} // namespace velk::office
