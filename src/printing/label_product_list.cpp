/*
 * Holds the products offered for labels, each with a search text prepared in advance. Generated
 * barcodes are kept apart from the products, by product id, and every barcode lookup goes through
 * barcodeOf, so display and search agree. Whatever changes a barcode must rebuild the row's search
 * text before announcing the change.
 */
#include "printing/label_product_list.h"

namespace velk::printing {

namespace {

constexpr QChar kSeparator = QChar(0);

} // namespace

LabelProductList::LabelProductList(QObject *parent)
    : QAbstractListModel(parent)
{}

QString LabelProductList::searchTextOf(const MenuProduct &product) const
{
    // A product named "Tea" and "Чай" with barcode 123 gives tea, separator, чай, separator, 123.
    // Null translations add nothing.
    QString text;
    for (const NameMap::Entry &entry : product.name.entries()) {
        if (entry.isNull)
            continue;
        text += entry.text.toLower();
        text += kSeparator;
    }
    if (const std::optional<QString> code = barcodeOf(product))
        text += code->toLower();
    return text;
}

void LabelProductList::setProducts(const QList<MenuProduct> &products)
{
    beginResetModel();
    m_rows.clear();
    for (const MenuProduct &product : products) {
        if (product.isGiftCertificate)
            continue;
        m_rows.append({product, searchTextOf(product)});
    }
    endResetModel();
}

void LabelProductList::setGenerated(const QString &productId, const QString &barcode)
{
    // Stored first, because searchTextOf reads it back through barcodeOf. A code for a product not
    // in the list is kept too, and counts if a later setProducts brings that product.
    m_generated.insert(productId, barcode);
    const int row = rowOf(productId);
    if (row < 0)
        return;
    m_rows[row].search = searchTextOf(m_rows[row].product);
    // Sent once the new search text is in place: the filter tests the row again while handling
    // this signal.
    emit dataChanged(index(row), index(row));
}

std::optional<QString> LabelProductList::barcodeOf(const MenuProduct &product) const
{
    const auto generated = m_generated.constFind(product.id);
    if (generated != m_generated.constEnd())
        return *generated;
    return product.barcode;
}

// Returns -1 for an unknown id, which callers take to mean that the product is not listed.
int LabelProductList::rowOf(const QString &productId) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].product.id == productId)
            return row;
    }
    return -1;
}

int LabelProductList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant LabelProductList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const MenuProduct &product = m_rows[index.row()].product;
    switch (role) {
    case Qt::DisplayRole:
        return product.label();
    case ProductRole:
        return product.id;
    case BarcodeRole: {
        const std::optional<QString> code = barcodeOf(product);
        // An invalid QVariant tells a product without a barcode from one whose barcode is an empty
        // string.
        return code ? QVariant(*code) : QVariant();
    }
    case PriceRole:
        return product.basePrice;
    case SearchTextRole:
        return m_rows[index.row()].search;
    default:
        return {};
    }
}

} // namespace velk::printing
