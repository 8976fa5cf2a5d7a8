#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QRgb>
#include <QString>

namespace velk::i18n {
struct PurchaseOrdersL;
} // namespace velk::i18n

namespace velk::office {

// How a purchase order's status shows: its label and the badge's colour. An
// absent or unknown status counts as a draft.
struct PurchaseOrderStatus
{
    QString status; // draft, ordered, received or cancelled
    QString label;
    QRgb colour;

    static PurchaseOrderStatus of(const Json &order, const PurchaseOrdersL &texts);
};

} // namespace velk::office
