#include "printing/label_product_filter.h"

#include "printing/label_product_list.h"

namespace velk::inline printing {

LabelProductFilter::LabelProductFilter(LabelProductList *list, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_list(list)
{
    setSourceModel(list);
    // A barcode made on the screen is searchable at once.
    setDynamicSortFilter(true);
}

void LabelProductFilter::setQuery(const QString &query)
{
    m_query = query;
    const QString needle = query.trimmed().toLower();
    if (needle == m_needle)
        return;
    m_needle = needle;
    invalidateFilter();
}

bool LabelProductFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return m_needle.isEmpty() || m_list->searchText(sourceRow).contains(m_needle);
}

} // namespace velk::inline printing
