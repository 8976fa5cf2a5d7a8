/*
 * Picks a transfer's label and colour from its status and destination. The checks run from the
 * final states down to a fallback that takes whatever is left.
 */
#include "office/transfer_chip.h"

#include "i18n/transfers_l.h"
#include "office/stock_captions.h"

namespace velk::office {

namespace {

constexpr QRgb kYellow = 0xFFFFD60A;
constexpr QRgb kGreen = 0xFF30D158;
constexpr QRgb kGrey = 0xFFAEAEB2;

} // namespace

TransferChip TransferChip::of(const Json &transfer, const QString &here, const TransfersL &texts,
                              Missing missing)
{
    const bool hasStatus =
        transfer.is_object() && transfer.contains("status") && transfer["status"].is_string();
    // With no status and Missing::Sent, a transfer bound for here shows statusAwaiting; with
    // Unknown the empty text falls through to statusSent.
    const QString status = hasStatus ? memberText(transfer, "status")
                                     : (missing == Missing::Sent ? QStringLiteral("sent") : QString());
    if (status == u"received")
        return {texts.statusReceived, kGreen};
    if (status == u"cancelled")
        return {texts.statusCancelled, kGrey};
    // An empty here must not match a transfer whose destination id is empty as well.
    if (status == u"sent" && !here.isEmpty() && memberText(transfer, "toLocationId") == here)
        return {texts.statusAwaiting, kYellow};
    return {texts.statusSent, kYellow};
}

} // namespace velk::office
