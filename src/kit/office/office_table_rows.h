#pragma once

#include "kit/office/office_table_row.h"
#include "platform/namespaces.h"

#include <QAbstractListModel>
#include <QList>

#include <functional>
#include <unordered_map>

namespace velk::kit {

// The rows of an office table and which of them are shown. A page keeps one
// for the life of its list: a search or a filter changes the rows shown in
// place (the panel keeps what it measured of every row, the search field its
// text and focus), fresh data replaces the rows.
//
// A long list need not exist as rows at all: given their number and how to
// make one, the rows are made when they are painted, tapped or measured, and
// only the few in sight are kept. A page of fifty thousand guests then costs
// what a screenful does, in time and in memory.
class OfficeTableRows : public QAbstractListModel
{
    Q_OBJECT
public:
    // Makes the row at `row` among all rows, from the page's own data.
    using Maker = std::function<OfficeTableRow(int row)>;

    explicit OfficeTableRows(QList<OfficeTableRow> rows = {}, QObject *parent = nullptr);

    // Every row shown; the filter is dropped.
    void setRows(QList<OfficeTableRow> rows);
    // `count` rows that `make` makes as they are needed; every row shown,
    // the filter dropped. `make` reads the page's data, which must stay as
    // it is until the rows are replaced.
    void setRows(int count, Maker make);
    // Shows, in their order, the rows `keep` accepts (it is given the row's
    // index among all rows); none shows every row.
    void setFilter(std::function<bool(int row)> keep);
    // One row changed in place (its texts as they are typed, say): only it
    // is measured again. `row` is its index among all rows.
    void setRow(int row, OfficeTableRow value);

    // How many rows there are, shown or not.
    int count() const { return m_maker ? m_count : int(m_rows.size()); }
    // The row at `row` among all rows. A made row stays valid until the
    // next call asks for another one.
    const OfficeTableRow &row(int row) const;
    // The row at `row` among all rows for one look (its height): a made
    // row is not kept.
    template <typename Use> auto look(int row, Use &&use) const
    {
        if (!m_maker)
            return use(m_rows[row]);
        if (const auto kept = m_made.find(row); kept != m_made.end())
            return use(kept->second);
        const OfficeTableRow made = m_maker(row);
        return use(made);
    }
    // Every row, made now when they are made as needed: for logs and checks
    // of short lists.
    const QList<OfficeTableRow> &all() const;
    // The shown row at `index` and where it stands among all rows.
    const OfficeTableRow &shown(int index) const { return row(sourceRow(index)); }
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
    // Made rows are kept for the rows in sight; past this many they are
    // made again.
    static constexpr size_t kKeptRows = 512;

    // The rows made as needed become rows held, as if given whole.
    void holdAll() const;

    mutable QList<OfficeTableRow> m_rows;
    mutable Maker m_maker;
    mutable int m_count = 0;
    // Made rows by their index among all rows; its nodes stay where they
    // are until it is cleared.
    mutable std::unordered_map<int, OfficeTableRow> m_made;
    bool m_all = true;
    QList<int> m_shown; // indices into all rows, unless m_all
    quint64 m_revision = 0;
};

} // namespace velk::kit
