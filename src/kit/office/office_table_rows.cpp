/*
 * Serves table rows to a view in one of two modes, told apart by whether m_maker is set: a list
 * held whole, or a count with a maker called on demand. A filter lays source indices over either
 * mode, so the view counts shown rows while row(), setRow() and rowChanged speak of source rows.
 * Replacing the rows raises the revision; filtering or changing one row leaves it.
 */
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
    m_maker = nullptr;
    m_count = 0;
    m_made.clear();
    m_all = true;
    m_shown.clear();
    ++m_revision;
    endResetModel();
}

void OfficeTableRows::setRows(int count, Maker make)
{
    beginResetModel();
    m_rows.clear();
    m_maker = std::move(make);
    // An empty maker falls back to the held mode with no rows; a negative count becomes zero.
    m_count = m_maker ? std::max(count, 0) : 0;
    m_made.clear();
    m_all = true;
    m_shown.clear();
    ++m_revision;
    endResetModel();
}

const OfficeTableRow &OfficeTableRows::row(int row) const
{
    if (!m_maker)
        return m_rows[row];
    if (const auto kept = m_made.find(row); kept != m_made.end())
        return kept->second;
    // Rows scrolled past are let go together: a reference handed out
    // stays good until the next row is asked for.
    if (m_made.size() >= kKeptRows)
        m_made.clear();
    // With 512 rows kept, asking for another one empties the map first and leaves it holding just
    // that row.
    return m_made.emplace(row, m_maker(row)).first->second;
}

// Needs no model reset, since row numbers, count and filter indices mean the same afterwards.
// References into m_made end here.
void OfficeTableRows::holdAll() const
{
    if (!m_maker)
        return;
    QList<OfficeTableRow> rows;
    rows.reserve(m_count);
    for (int i = 0; i < m_count; ++i) {
        const auto kept = m_made.find(i);
        rows.append(kept != m_made.end() ? kept->second : m_maker(i));
    }
    m_rows = std::move(rows);
    m_made.clear();
    m_maker = nullptr;
    m_count = 0;
}

const QList<OfficeTableRow> &OfficeTableRows::all() const
{
    holdAll();
    return m_rows;
}

void OfficeTableRows::setFilter(std::function<bool(int row)> keep)
{
    beginResetModel();
    m_all = !keep;
    m_shown.clear();
    if (keep) {
        const int total = count();
        for (int row = 0; row < total; ++row) {
            if (keep(row))
                m_shown.append(row);
        }
    }
    endResetModel();
}

void OfficeTableRows::setRow(int row, OfficeTableRow value)
{
    if (row < 0 || row >= count())
        return;
    // The maker would give the old row again, so one change makes the whole list held.
    holdAll();
    m_rows[row] = std::move(value);
    emit rowChanged(row);
}

int OfficeTableRows::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return int(m_all ? count() : m_shown.size());
}

QVariant OfficeTableRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole)
        return {};
    const OfficeTableRow &row = shown(index.row());
    return row.cells.isEmpty() ? QString() : row.cells.first().text;
}

} // namespace velk::kit
