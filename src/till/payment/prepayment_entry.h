#pragma once

#include "core/json.h"
#include "core/numbers/number_entry.h"
#include "platform/namespaces.h"

#include <QString>
#include <QStringView>

namespace velk::till {

// What the prepayment dialog holds: part of an order's total taken ahead, by
// one method, typed in whole currency units. The whole amount is never taken
// here: it goes through the payment dialog.
class PrepaymentEntry
{
public:
    // With totals rounding the total first loses its part below one unit.
    PrepaymentEntry(qint64 total, bool roundTotals, QString method);

    qint64 total() const { return m_total; }
    const QString &method() const { return m_method; }
    void setMethod(const QString &key) { m_method = key; }

    void press(QStringView key) { m_digits.press(key); }
    const NumberEntry &digits() const { return m_digits; }

    // Minor units; 0 while empty.
    qint64 amount() const { return m_digits.minorUnits(); }
    // 0 < amount < total.
    bool isValid() const;
    // The typed amount covers the whole total: the button sends the cashier
    // to the payment dialog instead.
    bool isWholeAmount() const;
    // What would be left, held between 0 and the total.
    qint64 remainder() const;
    // The remainder line shows once something is typed.
    bool showsRemainder() const { return amount() > 0; }

    // [{"method": ..., "amount": ...}]
    Json result() const;

private:
    qint64 m_total = 0;
    QString m_method;
    NumberEntry m_digits;
};

} // namespace velk::till
