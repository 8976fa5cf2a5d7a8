#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QString>

#include <optional>

namespace velk::displays {

// Where the payment stands while the till's payment dialog is open.
struct DisplayPayment
{
    QString methodLabel;
    qint64 toPay = 0;
    qint64 paid = 0;
    qint64 remaining = 0;
    qint64 received = 0;
    qint64 change = 0;
    std::optional<QString> qrPath; // a picture with the method's payment QR code

    // Keys in this order; qrPath only when present.
    Json toJson() const;
    // Missing or null keys read as the defaults; a wrong type throws
    // JsonShapeError.
    static DisplayPayment fromJson(const Json &j);

    bool operator==(const DisplayPayment &) const = default;
};

} // namespace velk::displays
