#pragma once

#include "kit/office/office_table_row.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace velk::kit {

class OfficeListPanel;
class OfficeTableRows;

struct OfficeTotalledTableOptions
{
    // The object names' prefix: "<name>Table", "<name>Total",
    // "<name>WideTable", "<name>NarrowTable"; the rows' places are said as
    // "places <name>Rows".
    QString name;
    // From this window width the wide columns, below it the narrow ones.
    int wideWindow = 600;
    std::function<QList<OfficeCell>(bool wide)> header;
    // How many rows there are, and the row at `index` (in the order shown)
    // for one of the two layouts: rows are made as they come into sight.
    std::function<int()> count;
    std::function<OfficeTableRow(int index, bool wide)> row;
    // Whether the row at `index` passes the search; an empty search (or
    // spaces) is not asked: every row passes it.
    std::function<bool(int index, const QString &query)> matches;
    // The total line over the rows that pass (their indices, ascending).
    std::function<QString(const QList<int> &kept)> total;
};

// A painted table under the bold total of the rows it shows: the wide
// columns from a window `wideWindow` wide, the narrow ones below (the rows
// are made again for the other layout as the window crosses it). A search
// changes the rows shown in place; the total follows them and is hidden
// when none is left. Tens of thousands of rows show at once: only those in
// sight are made.
class OfficeTotalledTable : public QWidget
{
    Q_OBJECT
public:
    explicit OfficeTotalledTable(OfficeTotalledTableOptions options, QWidget *parent = nullptr);

    // The data behind the rows changed: they are made again, the search kept.
    void refill();
    // False when no row matches.
    bool setQuery(const QString &query);

    bool isWide() const { return m_wide; }
    QLabel *totalLabel() const { return m_total; }
    // The panel of the layout shown and its rows.
    OfficeListPanel *panel() const;
    OfficeTableRows *rows() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    OfficeListPanel *tablePanel(bool wide);
    bool wideWindow() const;
    void applyQuery();

    OfficeTotalledTableOptions m_options;
    QString m_query;
    bool m_wide = true;
    QLabel *m_total = nullptr;
    OfficeListPanel *m_widePanel = nullptr;
    OfficeListPanel *m_narrowPanel = nullptr;
};

} // namespace velk::kit
