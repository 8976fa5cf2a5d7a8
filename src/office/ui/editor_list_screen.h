#pragma once

#include "core/json.h"
#include "kit/office/office_editor_form.h"
#include "kit/office/office_records_page.h"
#include "kit/office/office_table_row.h"
#include "kit/screen_namespaces.h"
#include "office/editor_list.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace velk::office {

// A back-office editor's list page whose answer is the rows themselves: the
// page follows its EditorList (no-access, failure, spinner, empty, rows) and
// each screen only paints a row. With its editing, "Добавить" and a tap on a
// row open the screen's form; what the form closes with is written at once
// (a stored row's `id` leading the fields) and the list loaded again. No
// sync follows: the till hears of the change at its next periodic one.
class EditorListScreen : public OfficeRecordsPage
{
    Q_OBJECT
public:
    struct Editing
    {
        // The form for a stored row, or for a new one (none).
        std::function<OfficeEditorForm *(const std::optional<Json> &row)> form;
        // The writes, given what to send and the acting user.
        std::function<QCoro::Task<Json>(Json fields, QString userId)> save;
        std::function<QCoro::Task<Json>(QString id, QString userId)> remove;
    };

    EditorList *list() const { return m_list; }
    // The rows of the last applied load, objects only; empty before it.
    QList<Json> records() const;

    // The form for a new row (none) or the row at `index` of the list, then
    // the one write it asks for; a failure is toasted and the rows stay.
    QCoro::Task<> edit(std::optional<qsizetype> index);

protected:
    // The page's load is the list's; `page.load` is not read. Without
    // editing the list is read only and the add command stays hidden.
    EditorListScreen(OfficeRecordsPageOptions page, EditorList::Setup list, QWidget *parent,
                     std::optional<Editing> editing = std::nullopt);

    // Repaints from the list's state; the screen's constructor runs it once
    // its own parts are there (it paints the rows through fillRows()).
    void refresh();
    // One row as the list paints it; the search goes by the row's `name`.
    // A tap on it opens the form when the screen edits.
    virtual OfficeTableRow paintRow(const Json &row) const = 0;

private:
    void fillRows() final;

    EditorList *m_list = nullptr;
    std::optional<Editing> m_editing;
};

} // namespace velk::office
