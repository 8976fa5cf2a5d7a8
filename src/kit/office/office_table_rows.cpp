#include "kit/office/office_table_rows.h"

namespace velk::kit {

OfficeTableRows::OfficeTableRows(QList<OfficeTableRow> rows, QObject *parent)
    : QAbstractListModel(parent)
    , m_rows(std::move(rows))
{}

void OfficeTableRows::setRows(QList<OfficeTableRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_all = true;
    m_shown.clear();
    ++m_revision;
    endResetModel();
}

void OfficeTableRows::setFilter(std::function<bool(int row)> keep)
{
    beginResetModel();
    m_all = !keep;
    m_shown.clear();
    if (keep) {
        for (int row = 0; row < m_rows.size(); ++row) {
            if (keep(row))
                m_shown.append(row);
        }
    }
    endResetModel();
}

void OfficeTableRows::setRow(int row, OfficeTableRow value)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row] = std::move(value);
    emit rowChanged(row);
}

int OfficeTableRows::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return int(m_all ? m_rows.size() : m_shown.size());
}

QVariant OfficeTableRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole)
        return {};
    const OfficeTableRow &row = shown(index.row());
    return row.cells.isEmpty() ? QString() : row.cells.first().text;
}

} // namespace velk::kit
