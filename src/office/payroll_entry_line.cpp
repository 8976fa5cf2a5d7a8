/*
 * Builds the display texts of one payroll entry from its Json: a kind label, a joined detail line
 * and a money text.
 */
#include "office/payroll_entry_line.h"

#include "core/numbers/format.h"
#include "office/payroll_figures.h"
#include "office/payroll_month.h"
#include "office/stock_captions.h"

#include <QDateTime>

namespace velk::office {

PayrollEntryLine PayrollEntryLine::of(const Json &entry, const PayrollL &l, const QString &currency)
{
    const QString kind = memberText(entry, "kind");
    // Date, till tag, note and author, in that order; what is absent is not appended, so no
    // separator is left hanging.
    QStringList parts;
    const QDateTime at = QDateTime::fromString(memberText(entry, "createdAt"), Qt::ISODateWithMs);
    if (at.isValid())
        parts.append(at.toLocalTime().toString(QStringLiteral("dd.MM HH:mm")));
    // Only a boolean true matches; the null default does not.
    if (entry.is_object() && entry.value("fromCash", Json()) == true)
        parts.append(l.fromCashTag);
    for (const char *key : {"note", "createdByName"}) {
        const QString text = memberText(entry, key);
        if (!text.isEmpty())
            parts.append(text);
    }
    // A fine is shown with U+2212, the minus sign, put before the formatted amount.
    const bool fine = kind == u"fine";
    const QString money = formatMoney(payrollIntOf(entry, "amount")) + u' ' + currency;
    return {.kind = payrollKindLabel(l, kind),
            .detail = parts.join(QStringLiteral(" · ")),
            .amount = fine ? QChar(0x2212) + money : money,
            .fine = fine};
}

} // namespace velk::office
