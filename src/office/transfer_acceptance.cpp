/*
 * Carries a transfer's lines through the accept dialog: from() fills in the texts, the user edits
 * receivedText, isValid() gates the request and linesJson() builds it. The typed text stays the
 * one source of the received quantity and is parsed anew at each use.
 */
#include "office/transfer_acceptance.h"

#include "core/numbers/decimal.h"
#include "core/numbers/format.h"
#include "office/stock_captions.h"

#include <QStringList>

namespace velk::office {

TransferAcceptance TransferAcceptance::from(const Json &transfer)
{
    TransferAcceptance acceptance;
    const Json lines = transfer.is_object() ? transfer.value("lines", Json::array()) : Json::array();
    // A value of another type under "lines" gives an acceptance without lines.
    if (!lines.is_array())
        return acceptance;
    for (const Json &line : lines) {
        const Decimal sent = Decimal::fromJson(line, "quantity", Decimal());
        acceptance.lines.append({.id = memberText(line, "id"),
                                 .name = memberText(line, "name"),
                                 .unit = memberText(line, "unit"),
                                 .sentCaption = formatQty(sent),
                                 .receivedText = groupDigits(sent.toString())});
    }
    return acceptance;
}

bool TransferAcceptance::isValid() const
{
    for (const Line &line : lines) {
        const std::optional<Decimal> received = parseNum(line.receivedText);
        // Zero passes, for a line of which nothing arrived; a transfer without lines is valid too.
        if (!received || received->sign() < 0)
            return false;
    }
    return true;
}

Json TransferAcceptance::linesJson() const
{
    Json out = Json::array();
    for (const Line &line : lines) {
        // Text that does not parse would go out as 0, so isValid() has to hold before this is
        // called.
        out.push_back(Json{{"id", line.id.toStdString()},
                           {"receivedQuantity", parseNum(line.receivedText).value_or(Decimal()).toJson()}});
    }
    return out;
}

QString TransferAcceptance::snapshot() const
{
    QStringList parts;
    for (const Line &line : lines)
        parts << line.receivedText.trimmed();
    return parts.join(u'\n');
}

} // namespace velk::office
