#pragma once

#include "core/table_tab.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>

namespace velk::inline floor {

// How the tables screen prints the kitchen tickets of a course it fired. The
// kitchen comes after the floor, so its stations' printing fills this at
// start-up; an empty one prints nothing (the kitchen display alone shows the
// course).
struct CourseTicketsSeam
{
    // The tickets of one course of a table: `items` as the tab held them
    // before firing, headed by the table's name and the course, the cashier
    // and the receipt language. Answers one text per failed ticket or
    // duplicate, ready to show.
    std::function<QCoro::Task<QStringList>(QString table, int course, QList<TableTab::Item> items,
                                           QString cashier, QString language)>
        fire;
};

CourseTicketsSeam &courseTickets();

} // namespace velk::inline floor
