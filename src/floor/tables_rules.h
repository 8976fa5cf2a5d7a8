#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QColor>

namespace velk::core {
struct Menu;
struct RosterUser;
} // namespace velk::core

namespace velk::floor {

// Small rules of the tables screen.

// The user may open the till: an owner, or access types with "till" (none
// listed counts as the till).
bool opensTill(const RosterUser &user);
// A close may wait in the outbox: the location's `offlineCloseTab`; never
// without a menu.
bool canQueueClose(const Menu *menu);

// The key is there and not null.
bool rowHas(const Json &row, const char *key);

// The colour of a busy table in the two lists: a bill asked for, then the
// kitchen's state; whose table it is plays no part here.
QColor listBusyColor(const Json &row);
// An item's name as the tab and the summary give it (a text, or a map by
// language): in the receipt language, else Russian, else its first value.
QString itemDisplayName(const Json &name, const QString &receiptLanguage);

// Text on a busy colour: black on the warning yellow, white on the rest.
QColor onBusy(const QColor &colour);

} // namespace velk::floor
