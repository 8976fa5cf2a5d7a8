#pragma once

#include "core/menu/menu_product.h"
#include "core/menu/pricing_context.h"
#include "platform/namespaces.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <vector>

namespace velk::till {

// The products goods can be returned as: the menu's products in menu order
// without gift certificates, each at the price the till sells it for at the
// pricing's moment (its price rule, else its list price), narrowed by a
// search over the product's name in every language (trimmed query, any
// case, any part of a name). Names are
// lower-cased once when the products come, not on every keystroke, and a
// query keeps only the matching rows' places.
class ReturnProductList : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { ProductIdRole = Qt::UserRole + 1, PriceRole };

    explicit ReturnProductList(QObject *parent = nullptr);

    void setProducts(const QList<MenuProduct> &products, PricingContext pricing = {});
    void setQuery(const QString &query);
    const QString &query() const { return m_query; }

    // Every product a return may take, before the search.
    qsizetype productCount() const { return m_products.size(); }
    const MenuProduct &product(int row) const { return m_products[m_shown[size_t(row)]]; }
    // What the till asks for the shown row's product.
    qint64 price(int row) const { return m_pricing.priceOf(product(row)); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    void filter();

    QList<MenuProduct> m_products;
    PricingContext m_pricing;
    // Each product's names, lower-cased, joined by a character no query can
    // hold, so that one name's end and the next one's start never match as one.
    QList<QString> m_search;
    std::vector<qsizetype> m_shown;
    QString m_query;
    QString m_needle;
};

} // namespace velk::till
