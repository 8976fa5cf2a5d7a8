/*
 * Builds the JSON body of a cash deposit or withdrawal and the sentence that reports it as done.
 */
#include "till/shift/cash_op_body.h"

#include "core/numbers/format.h"
#include "core/uuid.h"
#include "i18n/string_table.h"
#include "i18n/tools_l.h"

#include <limits>

namespace velk::till {

std::optional<Json> CashOpBody::make(bool deposit, qint64 units, const QString &note, const QString &userId)
{
    // Checked before multiplying, because signed overflow is undefined: 92233720368547758 units
    // still fit once multiplied by 100, one more would not.
    if (units < 1 || units > std::numeric_limits<qint64>::max() / 100)
        return std::nullopt;
    // A note of blanks alone becomes null, not an empty text.
    const QString trimmed = note.trimmed();
    return Json{{"clientUuid", json::toStd(newUuid())},
                {"type", deposit ? "deposit" : "withdrawal"},
                {"amount", units * 100},
                {"note", trimmed.isEmpty() ? Json() : json::fromQString(trimmed)},
                {"userId", json::toStd(userId)}};
}

QString CashOpBody::doneText(bool deposit, qint64 amount, bool online)
{
    const ToolsL &t = toolsL();
    const QString done = fmt(deposit ? t.cashInDone : t.cashOutDone,
                             {{QStringLiteral("amount"), figuresInSentence(formatMoney(amount))}});
    return online ? done : done + t.syncLater;
}

} // namespace velk::till
