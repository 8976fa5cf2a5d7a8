#pragma once

#include "kit/office/office_load_page.h"
#include "kit/office/office_totalled_table.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

#include <optional>

class QLabel;

namespace velk::kit {

class OfficeListBody;
class OfficeLoadError;

struct OfficeTablePageOptions
{
    QString title;
    // The object names' prefix: "<name>Screen", "<name>Error", "<name>Empty",
    // "<name>List", "<name>Refresh", and the table's (OfficeTotalledTable).
    QString name;
    // What the screen log calls the page ("stock levels: list 12 rows, ...").
    QString logCaption;
    QString emptyText;
    QString userId;
    std::function<void()> load;
    QList<QWidget *> footerActions;
    OfficeTotalledTableOptions table;
};

// An office page of one table that it loads: a failure or no-access panel,
// the spinner until the first load, a text when there are no rows, else a
// search field over the table with the total of the rows shown
// (OfficeTotalledTable). A reload keeps the rows on screen. The page holds
// the data and makes the rows; the states and the search are the kit's.
class OfficeTablePage : public OfficeLoadPage
{
    Q_OBJECT
public:
    // What the page shows (showing()): "error", "loading", "empty" or "list".
    OfficeLoadError *loadError() const { return m_error; }
    QLabel *emptyLabel() const { return m_empty; }
    OfficeListBody *listBody() const { return m_list; }
    OfficeTotalledTable *table() const { return m_table; }

protected:
    OfficeTablePage(OfficeTablePageOptions options, QWidget *parent = nullptr);

    struct Shown
    {
        std::optional<QString> error;
        bool retry = true;       // the error panel offers a retry
        std::optional<int> rows; // none: nothing loaded yet
    };
    void showTable(const Shown &shown);
    // Fresh data: the rows made again, the search kept.
    void refillTable();

private:
    QString m_logCaption;
    QString m_query;
    OfficeLoadError *m_error = nullptr;
    QLabel *m_empty = nullptr;
    OfficeListBody *m_list = nullptr;
    OfficeTotalledTable *m_table = nullptr;
};

} // namespace velk::kit
