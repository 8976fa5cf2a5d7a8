#pragma once

#include "kit/office/office_option.h"
#include "kit/screen_namespaces.h"

#include <QList>

namespace velk::office {

// The products of the cached menu, in the menu's order, each by its Russian
// name (else its first) whatever the interface language: what the price
// list and promotion pickers offer. None without a cached menu.
QList<OfficeOption> menuProductOptions();

} // namespace velk::office
