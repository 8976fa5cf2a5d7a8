#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QStringList>

#include <optional>

namespace velk::core {
struct Menu;
} // namespace velk::core

namespace velk::till {

// The copy of a paid order's receipt, made from the receipt data the service
// keeps for it (so an order of any till and any shift), as slip lines `width`
// characters wide. The layout is the data's own `settings`, else the menu's,
// else the default one; captions in the layout's language, payments without
// a label by their Russian method name. Money is rounded half away from zero;
// the fiscal block prints only with both the sign and the QR content. None
// when the data cannot make a copy: an item without a numeric `unitPrice`, a
// payment without a numeric `amount`, an entry of either that is no object,
// or `settings` that do not read as a layout.
std::optional<QStringList> receiptCopyLines(const Json &data, int width, const Menu *menu = nullptr);

} // namespace velk::till
