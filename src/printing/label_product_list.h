#pragma once

#include "core/menu/menu_product.h"
#include "platform/namespaces.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

#include <optional>

namespace velk::printing {

// The products a label can be printed for: the menu's products in menu order
// without gift certificates, each with the text a search looks in (every
// translation of its name and its barcode, lower-cased once here rather than
// on every keystroke). Barcodes made on this screen stand in for the
// product's own until the menu brings them.
class LabelProductList : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { ProductRole = Qt::UserRole + 1, BarcodeRole, PriceRole, SearchTextRole };

    explicit LabelProductList(QObject *parent = nullptr);

    void setProducts(const QList<MenuProduct> &products);
    // A barcode the service made for a product: its row changes in place.
    void setGenerated(const QString &productId, const QString &barcode);
    // The generated barcode, else the product's own.
    std::optional<QString> barcodeOf(const MenuProduct &product) const;

    const MenuProduct &product(int row) const { return m_rows[row].product; }
    int rowOf(const QString &productId) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // The text a query must be contained in; a separator no query can hold
    // keeps one value's end and the next one's start from matching together.
    const QString &searchText(int row) const { return m_rows[row].search; }

private:
    struct Row
    {
        MenuProduct product;
        QString search;
    };
    QString searchTextOf(const MenuProduct &product) const;

    QList<Row> m_rows;
    QHash<QString, QString> m_generated;
};

} // namespace velk::printing
