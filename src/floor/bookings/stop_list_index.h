#pragma once

#include "core/menu/menu.h"
#include "floor/bookings/stop_list_row.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace velk::floor {

// The menu's products by category, with every language's name lower-cased
// once, so that a search keystroke over thousands of products only compares.
// Built again only for another menu; the stop list itself is read from the
// menu at each call, as the store changes it in place.
class StopListIndex
{
public:
    explicit StopListIndex(std::shared_ptr<const Menu> menu = {});

    const std::shared_ptr<const Menu> &menu() const { return m_menu; }

    // Empty query: the stopped products first, under their count, in menu
    // order, then every category with its products. Otherwise only the
    // products holding the trimmed, lower-cased query in any language's
    // name, by category; a category without one is left out.
    QList<StopListRow> rows(const QString &query) const;

private:
    std::shared_ptr<const Menu> m_menu;
    // Per product, its names lower-cased, in the menu's order.
    QList<QStringList> m_names;
    // Per category of the menu, its products' positions in menu order.
    QList<QList<int>> m_byCategory;
};

} // namespace velk::floor
