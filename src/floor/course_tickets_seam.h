#pragma once

#include "core/table_tab.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

namespace velk::floor {

// How the tables screen prints the kitchen tickets of a course it fired. The
// kitchen comes after the floor: its stations' printing implements this and
// the composition root sets it; while none is set the floor prints none (the
// kitchen display alone shows the course).
class CourseTicketsSeam
{
public:
    virtual ~CourseTicketsSeam() = default;

    // The tickets of one course of a table: `items` as the tab held them
    // before firing, headed by the table's name and the course, the cashier
    // and the receipt language. Answers one text per failed ticket or
    // duplicate, ready to show.
    virtual QCoro::Task<QStringList> fire(QString table, int course, QList<TableTab::Item> items,
                                          QString cashier, QString language) = 0;
};

// The run's course tickets, or none.
CourseTicketsSeam *courseTickets();
// Not owned; nullptr: none.
void setCourseTickets(CourseTicketsSeam *tickets);

} // namespace velk::floor
