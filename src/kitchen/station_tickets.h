#pragma once

#include "floor/course_tickets_seam.h"
#include "platform/namespaces.h"
#include "till/session/kitchen_tickets_seam.h"

namespace velk::sync {
class OfflineStore;
} // namespace velk::sync

namespace velk::kitchen {

// The kitchen tickets as the till and the tables screen start them: their
// lines and header made here, the failures answered as the texts they show.
class StationTickets : public till::KitchenTicketsSeam, public floor::CourseTicketsSeam
{
public:
    // The store gives the till the shift's receipt cashier.
    explicit StationTickets(OfflineStore &store);

    // An order the till queued: its lines (none with a course), the menu's
    // stations, the receipt printer's width.
    QCoro::Task<QStringList> fire(TillOrder order, std::shared_ptr<const Menu> menu,
                                  RosterUser user) override;
    // A course the tables screen fired, headed by the table and the course.
    QCoro::Task<QStringList> fire(QString table, int course, QList<TableTab::Item> items, QString cashier,
                                  QString language) override;

private:
    OfflineStore &m_store;
};

} // namespace velk::kitchen
