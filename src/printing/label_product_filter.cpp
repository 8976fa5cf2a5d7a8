/*
 * Shows the rows of a product list that match a search, as a model of its own that stores row
 * numbers and no products. A new query or a reset of the list rebuilds those numbers inside a
 * model reset, while a change to one product becomes a single insert, removal or change. With an
 * empty needle no numbers are stored and rows map straight through.
 */
#include "printing/label_product_filter.h"

#include "printing/label_product_list.h"

#include <algorithm>

namespace velk::printing {

LabelProductFilter::LabelProductFilter(LabelProductList *list, QObject *parent)
    : QAbstractListModel(parent)
    , m_list(list)
{
    // The reset opens before the list changes and closes after the rows are rebuilt, so views
    // never read old row numbers against new products.
    connect(list, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(list, &QAbstractItemModel::modelReset, this, [this] {
        refilter(false);
        endResetModel();
    });
    connect(list, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                    sourceRowChanged(row);
            });
}

void LabelProductFilter::setQuery(const QString &query)
{
    // Kept before the early return, so a query differing only in outer spaces or case is still
    // remembered.
    m_query = query;
    const QString needle = query.trimmed().toLower();
    if (needle == m_needle)
        return;
    // A text containing the longer needle contains the shorter one too.
    const bool narrower = !m_needle.isEmpty() && needle.contains(m_needle);
    m_needle = needle;
    beginResetModel();
    refilter(narrower);
    endResetModel();
}

bool LabelProductFilter::matches(int sourceRow) const
{
    return m_needle.isEmpty() || m_list->searchText(sourceRow).contains(m_needle);
}

void LabelProductFilter::refilter(bool fromShown)
{
    m_all = m_needle.isEmpty();
    if (m_all) {
        m_rows.clear();
        return;
    }
    if (fromShown) {
        m_rows.removeIf([this](int row) { return !matches(row); });
        return;
    }
    m_rows.clear();
    const int count = m_list->rowCount();
    for (int row = 0; row < count; ++row) {
        if (matches(row))
            m_rows.append(row);
    }
}

void LabelProductFilter::sourceRowChanged(int sourceRow)
{
    if (m_all) {
        emit dataChanged(index(sourceRow), index(sourceRow));
        return;
    }
    // m_rows is ascending, so one search gives both the row's place and where it would go. With
    // rows 2, 5, 9 and source row 7 the position is 2, between 5 and 9.
    const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), sourceRow);
    const int row = int(at - m_rows.begin());
    const bool shown = at != m_rows.end() && *at == sourceRow;
    const bool match = matches(sourceRow);
    if (shown && match) {
        emit dataChanged(index(row), index(row));
    } else if (shown) {
        beginRemoveRows({}, row, row);
        m_rows.removeAt(row);
        endRemoveRows();
    } else if (match) {
        beginInsertRows({}, row, row);
        m_rows.insert(row, sourceRow);
        endInsertRows();
    }
}

int LabelProductFilter::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_all ? m_list->rowCount() : int(m_rows.size());
}

QVariant LabelProductFilter::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    return m_list->data(m_list->index(sourceRow(index.row())), role);
}

} // namespace velk::printing
