#include "office/quick_menu_offer.h"

#include "core/menu/menu.h"

#include <QSet>

namespace velk::office {

namespace {

const QString kRussian = QStringLiteral("ru");

} // namespace

QuickMenuOffer::QuickMenuOffer(std::shared_ptr<const core::Menu> menu)
    : m_menu(std::move(menu))
    , m_catalogue(m_menu ? read(*m_menu) : std::make_shared<const Catalogue>())
{}

QuickMenuOffer::QuickMenuOffer(std::shared_ptr<const core::Menu> menu,
                               std::shared_ptr<const Catalogue> catalogue)
    : m_menu(std::move(menu))
    , m_catalogue(std::move(catalogue))
{}

std::shared_ptr<const QuickMenuOffer::Catalogue> QuickMenuOffer::read(const core::Menu &menu)
{
    auto catalogue = std::make_shared<Catalogue>();
    QHash<QString, qsizetype> topLevel;
    for (const core::MenuCategory &category : menu.categories) {
        if (category.parentId || topLevel.contains(category.id))
            continue;
        topLevel.insert(category.id, qsizetype(catalogue->categories.size()));
        catalogue->categories.push_back({.caption = category.label(kRussian), .products = {}, .folded = {}});
    }
    catalogue->captions.reserve(menu.products.size());
    for (const core::MenuProduct &product : menu.products) {
        const QString caption = product.label(kRussian);
        if (!catalogue->captions.contains(product.id))
            catalogue->captions.insert(product.id, caption);
        if (const auto at = topLevel.constFind(product.categoryId); at != topLevel.constEnd()) {
            Category &category = catalogue->categories[size_t(*at)];
            category.products.append({.id = product.id, .caption = caption});
            category.folded.append(caption.toLower());
            catalogue->categoriesOf.insert(product.id, *at);
        }
    }
    return catalogue;
}

// The same names in every language, not only the Russian captions read: a
// name changed in another language is read again for nothing, but rarely,
// and comparing the names whole is the cheaper walk.
bool QuickMenuOffer::sameCatalogue(const core::Menu &a, const core::Menu &b)
{
    if (a.categories.size() != b.categories.size() || a.products.size() != b.products.size())
        return false;
    for (qsizetype i = 0; i < a.categories.size(); ++i) {
        const core::MenuCategory &x = a.categories[i];
        const core::MenuCategory &y = b.categories[i];
        if (x.id != y.id || x.parentId != y.parentId || x.name != y.name)
            return false;
    }
    for (qsizetype i = 0; i < a.products.size(); ++i) {
        const core::MenuProduct &x = a.products[i];
        const core::MenuProduct &y = b.products[i];
        if (x.id != y.id || x.categoryId != y.categoryId || x.name != y.name)
            return false;
    }
    return true;
}

QuickMenuOffer QuickMenuOffer::forMenu(std::shared_ptr<const core::Menu> menu) const
{
    if (menu == m_menu)
        return *this;
    if (menu && m_menu && sameCatalogue(*m_menu, *menu))
        return QuickMenuOffer(std::move(menu), m_catalogue);
    return QuickMenuOffer(std::move(menu));
}

QString QuickMenuOffer::caption(const QString &productId) const
{
    return m_catalogue->captions.value(productId, productId);
}

QList<QuickMenuOffer::Group> QuickMenuOffer::groups(const QStringList &chosen, const QString &search) const
{
    // The office search: the trimmed, lower-cased query within the
    // lower-cased caption.
    const QString query = search.trimmed().toLower();
    const QSet<QString> held(chosen.begin(), chosen.end());
    // Without a search, only the categories that offer a held product need
    // a walk; the rest are offered whole.
    QSet<qsizetype> touched;
    for (const QString &id : held) {
        for (auto it = m_catalogue->categoriesOf.constFind(id);
             it != m_catalogue->categoriesOf.constEnd() && it.key() == id; ++it)
            touched.insert(*it);
    }
    QList<Group> out;
    for (size_t c = 0; c < m_catalogue->categories.size(); ++c) {
        const Category &category = m_catalogue->categories[c];
        Group group{.caption = category.caption, .products = {}};
        // Only a touched category can hold a chosen product.
        const bool mayHold = touched.contains(qsizetype(c));
        if (query.isEmpty() && !mayHold) {
            group.products = category.products;
        } else {
            // Copied from the first product left out on; a category left
            // whole (a short search often leaves most) is its own list.
            bool whole = true;
            for (qsizetype i = 0; i < category.products.size(); ++i) {
                const Product &product = category.products[i];
                const bool offered = (query.isEmpty() || category.folded[i].contains(query)) &&
                                     !(mayHold && held.contains(product.id));
                if (offered && !whole)
                    group.products.append(product);
                if (!offered && whole) {
                    whole = false;
                    group.products = category.products.first(i);
                }
            }
            if (whole)
                group.products = category.products;
        }
        if (!group.products.isEmpty())
            out.append(std::move(group));
    }
    return out;
}

} // namespace velk::office
