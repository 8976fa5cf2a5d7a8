#pragma once

#include "core/numbers/format.h"
#include "i18n/string_table.h"
#include "platform/namespaces.h"

#include <QString>

namespace velk::core {

// Whole units and the currency after them, "37 000 UZS" (the amount alone
// without a currency), in that order in every writing direction: isolated as
// left to right in a right-to-left interface. The one form wherever an amount
// meets its currency on screen.
inline QString formatMoneyWithCurrency(qint64 minor, const QString &currency)
{
    const QString amount = formatMoney(minor);
    const QString unit = currency.trimmed();
    return figuresInSentence(unit.isEmpty() ? amount : amount + u' ' + unit);
}

} // namespace velk::core
