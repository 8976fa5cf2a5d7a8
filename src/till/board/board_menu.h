#pragma once

#include "core/menu/menu.h"
#include "platform/namespaces.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>

namespace velk::till {

// A menu snapshot made ready for the product board: names lower-cased for
// search, the category tree and the products of each group looked up, the
// category colours worked out. Built once per snapshot; every keystroke and
// tap then reads it.
class BoardMenu
{
public:
    explicit BoardMenu(std::shared_ptr<const Menu> menu);

    // The prepared form of the snapshot; the last one is kept, so the same
    // snapshot (the store replaces it whole on each sync) is prepared once.
    static std::shared_ptr<const BoardMenu> of(const std::shared_ptr<const Menu> &menu);

    const Menu &menu() const { return *m_menu; }
    const std::shared_ptr<const Menu> &snapshot() const { return m_menu; }

    // Indexes into menu().products, in menu order, of every product of which
    // a name in any language, lower-cased, or the barcode holds `text` (which
    // the caller has trimmed and lower-cased already).
    QList<int> search(const QString &text) const;

    // Indexes into the menu's lists; -1 when no entry has the id (the first
    // entry wins when two share one).
    int productIndex(const QString &id) const;
    int categoryIndex(const QString &id) const { return m_categoryById.value(id, -1); }

    // Categories without a parent, in menu order.
    const QList<int> &roots() const { return m_roots; }
    // The direct children of a category, in menu order.
    QList<int> children(const QString &categoryId) const { return m_children.value(categoryId); }
    // The products of one category, and of a root with its direct children.
    QList<int> productsOf(const QString &categoryId) const { return m_byCategory.value(categoryId); }
    QList<int> productsUnderRoot(const QString &rootId) const { return m_underRoot.value(rootId); }

    // A category's tile colour: its own colour text, else its parent's, made
    // dark enough for white text; white without either.
    QColor categoryColour(int categoryIndex) const { return m_fills.at(categoryIndex); }
    // A product tile's colour: its category's, else the default colour.
    QColor productColour(int productIndex) const;
    // Whether a product has a picture: the grid grows taller for one.
    bool hasPicture(int productIndex) const { return m_menu->products.at(productIndex).image.has_value(); }
    bool isStopped(int productIndex) const { return m_stopped.at(productIndex); }

    static QColor defaultColour();
    static QColor popularColour();
    static QColor quickMenuColour();

private:
    std::shared_ptr<const Menu> m_menu;
    // Every product's lower-cased names and barcode, one after another, each
    // value closed by kSeparator; m_starts[i] is where product i begins.
    QString m_haystack;
    QList<qsizetype> m_starts;
    QHash<QString, int> m_categoryById;
    QList<int> m_roots;
    QHash<QString, QList<int>> m_children;
    QHash<QString, QList<int>> m_byCategory;
    QHash<QString, QList<int>> m_underRoot;
    QList<QColor> m_fills;
    QList<bool> m_stopped;
};

} // namespace velk::till
