#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "platform/namespaces.h"

namespace velk::core {

// What closing a table's tab sends besides the payments.
struct CloseTabExtras
{
    std::optional<QString> clientUuid;
    qint64 tip = 0;
    qint64 serviceCharge = 0;
    // What the tab held when a close was queued offline.
    std::optional<QStringList> expectOrderIds;
    std::optional<QStringList> expectClientUuids;
};

} // namespace velk::core
