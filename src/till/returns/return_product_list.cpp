/*
 * Pairs each returnable product with one lower-cased text of its names, kept at the same place in
 * a second list, and shows the rows whose text contains the needle. New products and a changed
 * needle both run filter() inside a model reset, which rebuilds the places of the shown rows. Row
 * count, texts and prices are read through those places, so a row number means nothing once the
 * reset has happened.
 */
#include "till/returns/return_product_list.h"

#include "core/numbers/format.h"

namespace velk::till {

namespace {

constexpr QChar kSeparator = QChar(0x0001);

} // namespace

ReturnProductList::ReturnProductList(QObject *parent)
    : QAbstractListModel(parent)
{}

void ReturnProductList::setProducts(const QList<MenuProduct> &products, PricingContext pricing)
{
    beginResetModel();
    m_pricing = std::move(pricing);
    m_products.clear();
    m_search.clear();
    for (const MenuProduct &product : products) {
        if (product.isGiftCertificate)
            continue;
        // Products and search texts are appended in step: a gift certificate is skipped before
        // either list grows, so one index serves both.
        QString search;
        for (const auto &entry : product.name.entries()) {
            if (entry.isNull)
                continue;
            if (!search.isEmpty())
                search += kSeparator;
            search += entry.text.toLower();
        }
        m_products.append(product);
        m_search.append(std::move(search));
    }
    filter();
    endResetModel();
}

void ReturnProductList::setQuery(const QString &query)
{
    m_query = query;
    QString needle = query.trimmed().toLower();
    // A control character cannot be typed; it would match the separator.
    needle.remove(kSeparator);
    // A query that differs just in outer spaces or case gives the same needle, and the view is
    // spared a reset.
    if (needle == m_needle)
        return;
    m_needle = needle;
    beginResetModel();
    filter();
    endResetModel();
}

void ReturnProductList::filter()
{
    m_shown.clear();
    m_shown.reserve(size_t(m_products.size()));
    for (qsizetype i = 0; i < m_search.size(); ++i) {
        if (m_needle.isEmpty() || m_search[i].contains(m_needle))
            m_shown.push_back(i);
    }
}

int ReturnProductList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant ReturnProductList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_shown.size()))
        return {};
    const MenuProduct &p = product(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return p.label();
    case ProductIdRole:
        return p.id;
    case PriceRole:
        return formatMoney(m_pricing.priceOf(p));
    default:
        return {};
    }
}

} // namespace velk::till
