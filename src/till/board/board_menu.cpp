/*
 * Prepares a menu snapshot once so that the board's lookups and searches need no walk through its
 * categories. The constructor builds hashes of list indexes, tile colours and one long lower-cased
 * search string; search() then finds text in that string and maps each position back to a product.
 * of() shares the latest prepared object between callers. The object is not changed after
 * construction, and its indexes are valid only for its own snapshot.
 */
#include "till/board/board_menu.h"

#include "core/tile_colours.h"
#include "till/board/color_from_hex.h"

#include <QMutex>
#include <QStringMatcher>

#include <algorithm>

namespace velk::till {

namespace {

// Closes every searched value. Typed text never holds it, so a match never
// runs from one value into the next.
constexpr QChar kSeparator = QChar(0);

} // namespace

BoardMenu::BoardMenu(std::shared_ptr<const Menu> menu)
    : m_menu(menu ? std::move(menu) : std::make_shared<const Menu>())
{
    const QList<MenuCategory> &categories = m_menu->categories;
    const QList<MenuProduct> &products = m_menu->products;

    for (int i = 0; i < categories.size(); ++i) {
        const MenuCategory &category = categories[i];
        // The first of two equal ids keeps the lookup, though both are still listed among the
        // roots or children.
        if (!m_categoryById.contains(category.id))
            m_categoryById.insert(category.id, i);
        if (category.parentId)
            m_children[*category.parentId].append(i);
        else
            m_roots.append(i);
    }

    m_fills.reserve(categories.size());
    // This needs a pass of its own: a parent may stand after its child in the list, so every id
    // must be known first. Only the direct parent is asked for a colour.
    for (const MenuCategory &category : categories) {
        std::optional<QString> colour = category.color;
        if (!colour && category.parentId) {
            const int parent = categoryIndex(*category.parentId);
            if (parent >= 0)
                colour = categories[parent].color;
        }
        m_fills.append(colour ? tileFill(colorFromHex(*colour)) : QColor(Qt::white));
    }

    const QSet<QString> stopped(m_menu->stopListProductIds.begin(), m_menu->stopListProductIds.end());
    m_starts.reserve(products.size() + 1);
    m_stopped.reserve(products.size());
    for (int i = 0; i < products.size(); ++i) {
        const MenuProduct &product = products[i];
        m_stopped.append(stopped.contains(product.id));
        m_byCategory[product.categoryId].append(i);
        const int category = categoryIndex(product.categoryId);
        if (category >= 0) {
            const std::optional<QString> &parent = categories[category].parentId;
            // A product in child C of root R is listed under R, as is one directly in R. A product
            // of an unknown category is left out here and found only through m_byCategory.
            m_underRoot[parent ? *parent : product.categoryId].append(i);
        }
        // A first product named "Tea" with barcode "12" takes 4 + 3 characters with separators, so
        // the second one starts at 7.
        m_starts.append(m_haystack.size());
        for (const NameMap::Entry &name : product.name.entries()) {
            m_haystack += name.text.toLower();
            m_haystack += kSeparator;
        }
        // Barcodes are lower-cased too: the typed text is, and a barcode with
        // letters would otherwise never be found.
        if (product.barcode) {
            m_haystack += product.barcode->toLower();
            m_haystack += kSeparator;
        }
    }
    // The extra end entry gives the last product a following start too, which search() relies on
    // when it reads *next.
    m_starts.append(m_haystack.size());
    // Lists under a category that is itself a child are no root's: drop them.
    for (auto it = m_underRoot.begin(); it != m_underRoot.end();) {
        const int category = categoryIndex(it.key());
        if (category < 0 || categories[category].parentId)
            it = m_underRoot.erase(it);
        else
            ++it;
    }
}

std::shared_ptr<const BoardMenu> BoardMenu::of(const std::shared_ptr<const Menu> &menu)
{
    static QMutex guard;
    static std::shared_ptr<const BoardMenu> last;
    QMutexLocker lock(&guard);
    // Snapshots are compared by pointer, not by content. Building under the lock makes other
    // callers wait and share the result; objects handed out earlier live on through their own
    // shared_ptr.
    if (!last || last->m_menu != menu || !menu)
        last = std::make_shared<const BoardMenu>(menu);
    return last;
}

QList<int> BoardMenu::search(const QString &text) const
{
    QList<int> found;
    if (text.isEmpty())
        return found;
    const QList<MenuProduct> &products = m_menu->products;
    // Such text could match across the end of a value in the joined string.
    if (text.contains(kSeparator)) {
        // Text no keyboard types: compare value by value.
        for (int i = 0; i < products.size(); ++i) {
            const MenuProduct &product = products[i];
            bool hit = product.barcode && product.barcode->toLower().contains(text);
            for (const NameMap::Entry &name : product.name.entries())
                hit = hit || name.text.toLower().contains(text);
            if (hit)
                found.append(i);
        }
        return found;
    }
    const QStringMatcher matcher(text);
    qsizetype from = 0;
    while (true) {
        const qsizetype at = matcher.indexIn(m_haystack, from);
        if (at < 0)
            break;
        // The product whose part holds the match; the search goes on after it.
        const auto next = std::upper_bound(m_starts.begin(), m_starts.end(), at);
        found.append(int(next - m_starts.begin()) - 1);
        // Jumping to the next product's start lists each product at most once, in menu order.
        from = *next;
    }
    return found;
}

int BoardMenu::productIndex(const QString &id) const
{
    // The menu's own index: one per menu, made when the menu was read.
    const MenuProduct *product = m_menu->product(id);
    // The subtraction holds because the pointer refers to an element of this same products list.
    return product ? int(product - m_menu->products.constData()) : -1;
}

QColor BoardMenu::productColour(int productIndex) const
{
    // at() needs a valid index, so the -1 of productIndex() must not be passed in.
    const int category = categoryIndex(m_menu->products.at(productIndex).categoryId);
    return category >= 0 ? m_fills.at(category) : defaultColour();
}

QColor BoardMenu::defaultColour()
{
    // Worked out on the first call and then reused; C++ makes this initialisation thread-safe.
    static const QColor colour = tileFill(QColor::fromRgba(0xFF0F766E));
    return colour;
}

QColor BoardMenu::popularColour()
{
    static const QColor colour = tileFill(QColor::fromRgba(0xFF0A84FF));
    return colour;
}

QColor BoardMenu::quickMenuColour()
{
    static const QColor colour = tileFill(QColor::fromRgba(0xFF5E5CE6));
    return colour;
}

} // namespace velk::till
