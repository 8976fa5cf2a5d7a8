#pragma once

#include "core/json.h"
#include "i18n/payroll_l.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velk::office {

// One line of the month's table: an employee, or the totals after them.
struct PayrollTableLine
{
    QString name;  // the employee's name, or the totals caption
    QString hours; // the hours text under the name; empty on the totals
    // The money cells after the name, in the columns' order.
    QStringList figures;
    bool negative = false; // to pay is below zero
    bool total = false;
    int row = -1; // the employee's place in the answer's rows; -1 on the totals
};

// The month's table laid out for the width it has: from 760 wide every
// figure with the currency (bonuses, fines, payouts and advances left empty
// at zero), below it accrued, paid (payouts and advances together) and to
// pay without it. The service computes every figure; the table rounds them
// to whole minor units and adds up the rows that the search keeps.
class PayrollTable
{
public:
    static constexpr int kWideWidth = 760;
    static bool isWide(int width) { return width >= kWideWidth; }

    // The header: the employee column first.
    static QStringList captions(const PayrollL &l, bool wide);
    // The rows whose name the search matches, then the totals over them;
    // nothing when no row matches.
    static QList<PayrollTableLine> lines(const Json &rows, const QString &query, bool wide,
                                         const QString &currency, const PayrollL &l);
};

} // namespace velk::office
