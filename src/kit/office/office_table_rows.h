#pragma once

#include "kit/office/office_table_row.h"
#include "platform/namespaces.h"

#include <QAbstractListModel>
#include <QList>

#include <functional>

namespace velk::kit {

// The rows of an office table and which of them are shown. A page keeps one
// for the life of its list: a search or a filter changes the rows shown in
// place (the panel keeps what it measured of every row, the search field its
// text and focus), fresh data replaces the rows.
class OfficeTableRows : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit OfficeTableRows(QList<OfficeTableRow> rows = {}, QObject *parent = nullptr);

    // Every row shown; the filter is dropped.
    void setRows(QList<OfficeTableRow> rows);
    // Shows, in their order, the rows `keep` accepts (it is given the row's
    // index among all rows); none shows every row.
    void setFilter(std::function<bool(int row)> keep);
    // One row changed in place (its texts as they are typed, say): only it
    // is measured again. `row` is its index among all rows.
    void setRow(int row, OfficeTableRow value);

    const QList<OfficeTableRow> &all() const { return m_rows; }
    // The shown row at `index` and where it stands among all rows.
    const OfficeTableRow &shown(int index) const { return m_rows[sourceRow(index)]; }
    int sourceRow(int index) const { return m_all ? index : m_shown[index]; }

    // Counts the times the rows were replaced: what was measured of the
    // rows before stays true while it is unchanged.
    quint64 revision() const { return m_revision; }

    int rowCount(const QModelIndex &parent = {}) const override;
    // The first cell's text.
    QVariant data(const QModelIndex &index, int role) const override;

Q_SIGNALS:
    // setRow() changed the row at `row` among all rows.
    void rowChanged(int row);

private:
    QList<OfficeTableRow> m_rows;
    bool m_all = true;
    QList<int> m_shown; // indices into m_rows, unless m_all
    quint64 m_revision = 0;
};

} // namespace velk::kit
