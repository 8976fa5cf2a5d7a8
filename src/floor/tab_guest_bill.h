#pragma once

#include "core/menu/menu_floor.h"
#include "core/table_tab.h"
#include "platform/namespaces.h"

#include <QStringList>

namespace velk::core {
struct Menu;
} // namespace velk::core

namespace velk::printing {
struct Slip;
} // namespace velk::printing

namespace velk::floor {

// The guest bill of a table's tab: what the guests are shown before they
// pay, from whatever tab is at hand (the device's copy too), in the receipt
// layout's language and at the printer's width. Amounts stay in whole minor
// units: an item is its unit price times its quantity in thousandths, so a
// weighed 0.35 kg never comes out a unit off.
class TabGuestBill
{
public:
    // `menu` null: the default layout, Russian captions, no rounding.
    static QStringList lines(const TableTab &tab, const MenuTable &table, const Menu *menu, int width);

    // What a tab item costs: its unit price times its quantity in
    // thousandths, back to minor units half away from zero.
    static qint64 itemAmount(const TableTab::Item &item);
    // What the quantity column shows: a weighed item's weight in its unit,
    // else a whole quantity as an integer and a fraction with a decimal comma.
    static QString quantityText(const TableTab::Item &item);
    // The unit a weighed tab item is sold by ("", "pcs" and "шт" are kg).
    static QString unitOf(const TableTab::Item &item);

private:
    static void items(Slip &slip, const TableTab &tab, const QString &language);
};

} // namespace velk::floor
