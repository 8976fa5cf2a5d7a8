/*
 * Hands the shared entry and the till's text colours to MonthGrid, and answers dayPicked by
 * closing the page with that QDate through Navigator.
 */
#include "till/ui/dialogs/date_page.h"

#include "kit/navigator.h"
#include "kit/theme.h"
#include "till/dialogs/date_time_entry.h"

namespace velk::till {

DatePage::DatePage(std::shared_ptr<DateTimeEntry> entry, QWidget *parent)
    : MonthGrid(std::move(entry), {.text = palette::tillText, .secondary = palette::tillSecondary}, parent)
{
    connect(this, &MonthGrid::dayPicked, this,
            [this](QDate day) { Navigator::of(this)->popFromWith(this, day); });
}

} // namespace velk::till
