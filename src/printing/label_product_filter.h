#pragma once

#include <QAbstractListModel>
#include <QList>

#include "platform/namespaces.h"

namespace velk::printing {

class LabelProductList;

// The label products that match the search: the query, trimmed and
// lower-cased, contained in a translation of the name or in the barcode.
// A keystroke makes the shown rows afresh in one cheap reset: a longer query
// looks only at the rows shown, any other at each product's search text once;
// adding back thousands of rows one by one, as a sorting proxy does when the
// query gets shorter, took tens of milliseconds a keystroke. A barcode made
// on the screen is searchable at once.
class LabelProductFilter : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit LabelProductFilter(LabelProductList *list, QObject *parent = nullptr);

    void setQuery(const QString &query);
    const QString &query() const { return m_query; }

    // The list's row shown at `row`.
    int sourceRow(int row) const { return m_all ? row : m_rows[row]; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    bool matches(int sourceRow) const;
    // The rows shown for the current needle: looked for among those shown
    // now when the needle only got longer, else among all.
    void refilter(bool fromShown);
    void sourceRowChanged(int sourceRow);

    LabelProductList *m_list;
    QString m_query;
    QString m_needle;
    bool m_all = true; // every row shown: the empty query
    QList<int> m_rows; // the list's rows shown, in order, unless m_all
};

} // namespace velk::printing
