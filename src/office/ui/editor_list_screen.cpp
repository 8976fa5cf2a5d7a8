#include "office/ui/editor_list_screen.h"

#include "core/office_widget_rules.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_table_rows.h"
#include "office/stock_captions.h"

namespace velk::office {

namespace {

OfficeRecordsPageOptions withLoad(OfficeRecordsPageOptions page, std::function<void()> load)
{
    page.load = std::move(load);
    return page;
}

} // namespace

EditorListScreen::EditorListScreen(OfficeRecordsPageOptions page, EditorList::Setup list, QWidget *parent)
    : OfficeRecordsPage(withLoad(std::move(page), [this] { m_list->load(); }), parent)
    , m_list(new EditorList(std::move(list), this))
{
    connect(m_list, &EditorList::changed, this, &EditorListScreen::refresh);
}

QList<Json> EditorListScreen::records() const
{
    QList<Json> out;
    if (const auto &answer = m_list->answer(); answer && answer->is_array()) {
        for (const Json &row : *answer) {
            if (row.is_object())
                out.append(row);
        }
    }
    return out;
}

void EditorListScreen::refresh()
{
    const auto &answer = m_list->answer();
    showRecords({.error = m_list->error(),
                 .retry = m_list->canRetry(),
                 .empty = answer ? std::optional<bool>(records().isEmpty()) : std::nullopt,
                 .busy = m_list->isBusy()});
    // The forms come with the pages' editing; until then the lists are read
    // only.
    addButton()->setVisible(false);
}

void EditorListScreen::fillRows()
{
    QList<OfficeTableRow> shown;
    QList<int> kept;
    const QList<Json> rows = records();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        shown.append(paintRow(rows[i]));
        if (officeSearchMatch(query(), {memberText(rows[i], "name")}))
            kept.append(int(i));
    }
    this->rows()->setRows(shown);
    if (kept.size() != shown.size())
        this->rows()->setFilter([kept](int row) { return kept.contains(row); });
    listBody()->setNoMatches(kept.isEmpty());
}

} // namespace velk::office
