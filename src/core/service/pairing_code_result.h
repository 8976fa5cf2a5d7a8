#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace velk::core {

// A code with which a new till pairs with a location.
struct PairingCodeResult
{
    QString code;
    // Local time; none when the answer has no readable `expiresAt`.
    std::optional<QDateTime> expiresAt;

    static PairingCodeResult fromJson(const Json &answer);
};

} // namespace velk::core
