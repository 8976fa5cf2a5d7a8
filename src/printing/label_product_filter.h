#pragma once

#include <QSortFilterProxyModel>

namespace velk::inline printing {

class LabelProductList;

// The label products that match the search: the query, trimmed and
// lower-cased, contained in a translation of the name or in the barcode. A
// new query filters the rows in place; nothing is rebuilt.
class LabelProductFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit LabelProductFilter(LabelProductList *list, QObject *parent = nullptr);

    void setQuery(const QString &query);
    const QString &query() const { return m_query; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    LabelProductList *m_list;
    QString m_query;
    QString m_needle;
};

} // namespace velk::inline printing
