#pragma once

#include <memory>

#include "kit/month_grid.h"
#include "platform/namespaces.h"

namespace velk::core {
class DateTimeEntry;
}

namespace velk::kit {

// The date step of the date-time entry: the kit's month grid in the till's
// ink; a tap on a day closes the page with that date.
class DatePage : public MonthGrid
{
    Q_OBJECT
public:
    explicit DatePage(std::shared_ptr<DateTimeEntry> entry, QWidget *parent = nullptr);
};

} // namespace velk::kit
