#include "office/quick_menu_offer.h"

#include "core/menu/menu.h"

#include <QSet>

namespace velk::office {

namespace {

const QString kRussian = QStringLiteral("ru");

} // namespace

QuickMenuOffer::QuickMenuOffer(std::shared_ptr<const core::Menu> menu)
    : m_menu(std::move(menu))
{
    if (!m_menu)
        return;
    QHash<QString, size_t> topLevel;
    for (const core::MenuCategory &category : m_menu->categories) {
        if (category.parentId || topLevel.contains(category.id))
            continue;
        topLevel.insert(category.id, m_categories.size());
        m_categories.push_back({.caption = category.label(kRussian), .entries = {}});
    }
    m_captions.reserve(m_menu->products.size());
    for (const core::MenuProduct &product : m_menu->products) {
        const QString caption = product.label(kRussian);
        if (!m_captions.contains(product.id))
            m_captions.insert(product.id, caption);
        if (const auto at = topLevel.constFind(product.categoryId); at != topLevel.constEnd())
            m_categories[*at].entries.push_back(
                {.product = {product.id, caption}, .folded = caption.toLower()});
    }
}

QString QuickMenuOffer::caption(const QString &productId) const
{
    return m_captions.value(productId, productId);
}

QList<QuickMenuOffer::Group> QuickMenuOffer::groups(const QStringList &chosen, const QString &search) const
{
    // The office search: the trimmed, lower-cased query within the
    // lower-cased caption.
    const QString query = search.trimmed().toLower();
    const QSet<QString> held(chosen.begin(), chosen.end());
    QList<Group> out;
    for (const Category &category : m_categories) {
        Group group{.caption = category.caption, .products = {}};
        for (const Entry &entry : category.entries) {
            if (held.contains(entry.product.id))
                continue;
            if (!query.isEmpty() && !entry.folded.contains(query))
                continue;
            group.products.append(entry.product);
        }
        if (!group.products.isEmpty())
            out.append(std::move(group));
    }
    return out;
}

} // namespace velk::office
