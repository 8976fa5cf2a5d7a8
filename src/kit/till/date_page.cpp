/*
 * Sets up the month grid in the till's text colours and turns a picked day into the result with
 * which the page is popped from its navigator.
 */
#include "kit/till/date_page.h"

#include "core/date_time_entry.h"
#include "kit/navigator.h"
#include "kit/screen_places.h"
#include "kit/theme.h"

namespace velk::kit {

DatePage::DatePage(std::shared_ptr<DateTimeEntry> entry, QWidget *parent)
    : MonthGrid(std::move(entry), {.text = palette::tillText, .secondary = palette::tillSecondary}, parent)
{
    setObjectName(QStringLiteral("datePage"));
    new ScreenPlaces(this);
    connect(this, &MonthGrid::dayPicked, this,
            [this](QDate day) { Navigator::of(this)->popFromWith(this, day); });
}

} // namespace velk::kit
