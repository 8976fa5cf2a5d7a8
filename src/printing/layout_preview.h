#pragma once

#include <QStringList>

#include "platform/namespaces.h"

namespace velk::core {
struct Menu;
struct ReceiptLayout;
} // namespace velk::core

namespace velk::printing {

// A sample sale receipt laid out by a receipt layout, for the layout screen:
// three sample items in the layout's language, order "№ 57", a sample
// cashier, cash, 42 characters wide. No table, deductions, service charge or
// review QR, whatever the layout says.
class LayoutPreview
{
public:
    static constexpr int kWidth = 42;

    static QStringList lines(const ReceiptLayout &layout, const Menu *menu);
};

} // namespace velk::printing
