/*
 * Prepares the menu once in the constructor, as lower-cased names per product and product
 * positions per category, and rows() then builds the visible lines from them. Products and
 * categories are referred to by position in the menu, so the lines are valid only together with
 * the menu that menu() returns. Without a menu there are no rows.
 */
#include "floor/bookings/stop_list_index.h"

#include <QHash>
#include <QSet>

namespace velk::floor {

StopListIndex::StopListIndex(std::shared_ptr<const Menu> menu)
    : m_menu(std::move(menu))
{
    if (!m_menu)
        return;
    QHash<QString, int> categoryAt;
    m_byCategory.resize(m_menu->categories.size());
    // Should two categories share an id, the later position replaces the earlier one and gets the
    // products.
    for (qsizetype i = 0; i < m_menu->categories.size(); ++i)
        categoryAt.insert(m_menu->categories[i].id, int(i));
    m_names.reserve(m_menu->products.size());
    for (qsizetype i = 0; i < m_menu->products.size(); ++i) {
        const MenuProduct &product = m_menu->products[i];
        QStringList names;
        for (const NameMap::Entry &entry : product.name.entries()) {
            if (!entry.isNull)
                names << entry.text.toLower();
        }
        // Added even when the product has no names, since m_names must run parallel to the menu's
        // products.
        m_names.append(names);
        // A product whose category is not in the menu joins no category, so only the stopped
        // section can show it.
        if (const auto it = categoryAt.constFind(product.categoryId); it != categoryAt.cend())
            m_byCategory[*it].append(int(i));
    }
}

QList<StopListRow> StopListIndex::rows(const QString &query) const
{
    QList<StopListRow> out;
    if (!m_menu)
        return out;
    const QString q = query.trimmed().toLower();
    const QSet<QString> stopped(m_menu->stopListProductIds.cbegin(), m_menu->stopListProductIds.cend());
    const auto isStopped = [&](int i) { return stopped.contains(m_menu->products[i].id); };
    if (q.isEmpty() && !stopped.isEmpty()) {
        QList<StopListRow> section;
        for (qsizetype i = 0; i < m_menu->products.size(); ++i) {
            if (isStopped(int(i)))
                section.append({StopListRow::Kind::Product, int(i), true});
        }
        if (!section.isEmpty()) {
            // The count is of the products found in the menu, not of the ids on the stop list:
            // three ids with one unknown give 2. These products appear again under their
            // categories below.
            out.append({StopListRow::Kind::StoppedHeader, int(section.size()), false});
            out.append(section);
        }
    }
    // The query may stand anywhere in a name: " Tea " becomes "tea" and finds "green tea".
    const auto matches = [&](int i) {
        if (q.isEmpty())
            return true;
        for (const QString &name : m_names[i]) {
            if (name.contains(q))
                return true;
        }
        return false;
    };
    for (qsizetype c = 0; c < m_byCategory.size(); ++c) {
        bool headed = false;
        for (int i : m_byCategory[c]) {
            if (!matches(i))
                continue;
            // The header is added at the first match, so a category without products gets none
            // even for an empty query.
            if (!headed) {
                out.append({StopListRow::Kind::CategoryHeader, int(c), false});
                headed = true;
            }
            out.append({StopListRow::Kind::Product, i, isStopped(i)});
        }
    }
    return out;
}

} // namespace velk::floor
