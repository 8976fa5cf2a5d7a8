#pragma once

#include "office/quick_menu_item.h"
#include "platform/namespaces.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace velk::core {
struct Menu;
}

namespace velk::office {

// What an open quick menu offers to add, from the till's snapshot: per
// top-level category in snapshot order, its own products (not those of its
// sub-categories) that the quick menu does not hold and whose Russian
// caption matches the search. Captions are read once per catalogue, so a
// keystroke over tens of thousands of products only compares texts, and a
// category untouched by the quick menu and the search is offered as the one
// list it keeps, not a copy.
class QuickMenuOffer
{
public:
    using Product = QuickMenuItem;
    struct Group
    {
        QString caption;
        QList<Product> products;
    };

    // Without a snapshot nothing is offered and every id is its own caption.
    explicit QuickMenuOffer(std::shared_ptr<const core::Menu> menu = {});

    // The offer for a newer snapshot. Every change to a quick menu brings
    // one; where its categories and products read as this one's did, the
    // catalogue is kept rather than read again.
    QuickMenuOffer forMenu(std::shared_ptr<const core::Menu> menu) const;

    const core::Menu *menu() const { return m_menu.get(); }
    // The Russian caption of the first product with that id, else the id.
    QString caption(const QString &productId) const;
    // Categories with nothing left to offer are left out.
    QList<Group> groups(const QStringList &chosen, const QString &search) const;

private:
    struct Category
    {
        QString caption;
        QList<Product> products;
        QStringList folded; // each caption as the search compares it
    };
    struct Catalogue
    {
        std::vector<Category> categories;
        QHash<QString, QString> captions;
        // The categories that offer a product of the id.
        QMultiHash<QString, qsizetype> categoriesOf;
    };

    QuickMenuOffer(std::shared_ptr<const core::Menu> menu, std::shared_ptr<const Catalogue> catalogue);
    static std::shared_ptr<const Catalogue> read(const core::Menu &menu);
    static bool sameCatalogue(const core::Menu &a, const core::Menu &b);

    std::shared_ptr<const core::Menu> m_menu;
    std::shared_ptr<const Catalogue> m_catalogue;
};

} // namespace velk::office
