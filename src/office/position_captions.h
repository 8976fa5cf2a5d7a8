#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QString>
#include <QStringList>

namespace velk::i18n {
struct PositionsL;
} // namespace velk::i18n

namespace velk::office {

// The label of an access type: office, till, "KDS" in every language,
// waiter; any other type as it is.
QString accessLabel(const PositionsL &texts, const QString &type);
// The permission keys that have a label of their own, in their order.
const QStringList &labelledPermissions();
// A permission key's label in the current language; the key itself when it
// has none.
QString permissionLabel(const QString &key);
// The grey line of a position's row: its access labels joined by ", ", then
// " · " and the count of its permissions ("Кабинет, Касса · 12 прав").
QString positionRowLine(const Json &position, const PositionsL &texts);

} // namespace velk::office
