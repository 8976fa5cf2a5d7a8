#pragma once

#include "kit/office/office_load_page.h"
#include "platform/namespaces.h"

#include <QString>

#include <functional>
#include <optional>

class QLabel;

namespace velk::kit {

class BarButton;
class OfficeListBody;
class OfficeLoadError;
class OfficeTableRows;

struct OfficeRecordsPageOptions
{
    QString title;
    // The prefix of the parts' object names: "<name>Add", "<name>Error",
    // "<name>Empty", "<name>Panel", "<name>List", "<name>Refresh".
    QString name;
    QString emptyText;
    QString addText;
    QString userId;
    std::function<void()> load;
    // A list that is short enough to read whole has no search field.
    bool search = true;
    // The search field's hint; none: the kit's.
    std::optional<QString> searchHint;
    // What stands above the rows once they are loaded (an explanation, quick
    // actions); with one, the empty text stands under it, in the list.
    QWidget *lead = nullptr;
    // Beside the search field (a category to narrow the rows to); the page
    // shows or hides it.
    QWidget *filter = nullptr;
};

// An office page of one list of records that it loads: a failure or
// no-access panel, the spinner until the first load, a text when there are
// none, else a search field over a painted panel of rows; its add command
// in the footer while records are shown. The page says what it holds, the
// rows are its own. It is the list page of the back-office editors (their
// state lives in the office logic's EditorList): every editor shows the
// same states in the same order, so a no-access text never gets a retry and
// the add command never shows over a failure.
class OfficeRecordsPage : public OfficeLoadPage
{
    Q_OBJECT
public:
    // What the page shows (showing()): "error", "loading", "empty" or "list".
    OfficeLoadError *loadError() const { return m_error; }
    QLabel *emptyLabel() const { return m_empty; }
    OfficeListBody *listBody() const { return m_list; }
    OfficeTableRows *rows() const { return m_rows; }
    BarButton *addButton() const { return m_add; }

protected:
    OfficeRecordsPage(OfficeRecordsPageOptions options, QWidget *parent = nullptr);

    struct Shown
    {
        std::optional<QString> error;
        bool retry = true;         // the error panel offers a retry
        std::optional<bool> empty; // none: nothing loaded yet
        bool busy = false;         // the add command is off
        std::function<void()> onAdd;
    };
    void showRecords(const Shown &shown);
    // Fills rows() for the search; run by the search and by showRecords().
    virtual void fillRows() = 0;
    const QString &query() const { return m_query; }

private:
    OfficeRecordsPage(OfficeRecordsPageOptions options, BarButton *add, QWidget *parent);
    void showList(bool empty);
    void logRows();

    std::function<void()> m_load;
    QString m_name;
    QString m_loggedRows;
    QString m_query;
    OfficeLoadError *m_error = nullptr;
    QLabel *m_empty = nullptr;
    OfficeListBody *m_list = nullptr;
    OfficeTableRows *m_rows = nullptr;
    QWidget *m_panel = nullptr;
    QWidget *m_lead = nullptr;
    BarButton *m_add = nullptr;
};

} // namespace velk::kit
