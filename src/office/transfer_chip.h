#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QRgb>
#include <QString>

namespace velk::i18n {
struct TransfersL;
} // namespace velk::i18n

namespace velk::office {

// How a transfer's status shows: its label and colour, seen from this
// location. Only a transfer sent to this location awaits acceptance here;
// an unknown status reads as still on its way, and no action is offered
// for it.
struct TransferChip
{
    QString label;
    QRgb colour = 0;

    // The list reads a missing status as unknown; the transfer's own page
    // reads it as "sent", so at the destination it says it awaits acceptance.
    enum class Missing { Unknown, Sent };

    static TransferChip of(const Json &transfer, const QString &here, const TransfersL &texts,
                           Missing missing = Missing::Unknown);
};

} // namespace velk::office
