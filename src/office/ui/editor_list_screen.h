#pragma once

#include "core/json.h"
#include "kit/office/office_records_page.h"
#include "kit/office/office_table_row.h"
#include "kit/screen_namespaces.h"
#include "office/editor_list.h"

#include <QList>

namespace velk::office {

// A back-office editor's list page whose answer is the rows themselves: the
// page follows its EditorList (no-access, failure, spinner, empty, rows) and
// each screen only paints a row. Read only until the screen's form comes:
// the add command stays hidden.
class EditorListScreen : public OfficeRecordsPage
{
    Q_OBJECT
public:
    EditorList *list() const { return m_list; }
    // The rows of the last applied load, objects only; empty before it.
    QList<Json> records() const;

protected:
    // The page's load is the list's; `page.load` is not read.
    EditorListScreen(OfficeRecordsPageOptions page, EditorList::Setup list, QWidget *parent);

    // Repaints from the list's state; the screen's constructor runs it once
    // its own parts are there (it paints the rows through fillRows()).
    void refresh();
    // One row as the list paints it; the search goes by the row's `name`.
    virtual OfficeTableRow paintRow(const Json &row) const = 0;

private:
    void fillRows() final;

    EditorList *m_list = nullptr;
};

} // namespace velk::office
