#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QString>
#include <QStringList>

namespace velk::core {
struct Menu;
} // namespace velk::core

namespace velk::till {

// The X or Z report the service computed, as slip lines `width` characters
// wide under the venue's head (logo, or the report's location name),
// captions and payment method names in the receipt layout's language.
// Money is rounded half away from zero; a missing or unreadable number
// counts as 0, a `byMethod` that is not an object as empty, an `openedAt`
// that cannot be read is left out. The printed moment is the clock's now.
// `menu` gives the layout and the method names (none: the default layout).
QStringList shiftReportLines(const Json &report, const QString &cashierName, const QString &currency,
                             int width, bool isZ, const Menu *menu);

} // namespace velk::till
