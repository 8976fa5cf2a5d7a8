#pragma once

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
// caption matches the search. Captions are read once per snapshot, so a
// keystroke over tens of thousands of products only compares texts.
class QuickMenuOffer
{
public:
    struct Product
    {
        QString id;
        QString caption;
    };
    struct Group
    {
        QString caption;
        QList<Product> products;
    };

    // Without a snapshot nothing is offered and every id is its own caption.
    explicit QuickMenuOffer(std::shared_ptr<const core::Menu> menu = {});

    const core::Menu *menu() const { return m_menu.get(); }
    // The Russian caption of the first product with that id, else the id.
    QString caption(const QString &productId) const;
    // Categories with nothing left to offer are left out.
    QList<Group> groups(const QStringList &chosen, const QString &search) const;

private:
    struct Entry
    {
        Product product;
        QString folded; // the caption as the search compares it
    };
    struct Category
    {
        QString caption;
        std::vector<Entry> entries;
    };

    std::shared_ptr<const core::Menu> m_menu;
    std::vector<Category> m_categories;
    QHash<QString, QString> m_captions;
};

} // namespace velk::office
