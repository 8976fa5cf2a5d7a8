#pragma once

#include "core/attendance_end.h"
#include "core/pairing_code_result.h"
#include "core/service_client.h"

#include <QDate>
#include <QDateTime>

namespace velk::inline core {

// Staff and the organisation: staff cards, positions, payroll, attendance,
// expenses, locations, settings and messages.
class StaffRequests : public ServiceClient
{
public:
    using ServiceClient::ServiceClient;
    explicit StaffRequests(const ServiceClient &client)
        : ServiceClient(client)
    {}

    // People, the organisation and the service's reports; the service computes
    // every figure.

    QCoro::Task<Json> staffRoster(QString userId);
    QCoro::Task<Json> createStaff(Json fields, QString userId); // `staff`
    QCoro::Task<Json> updateStaff(Json fields, QString userId); // `staff`
    QCoro::Task<Json> positionsData(QString userId);
    QCoro::Task<Json> createPosition(Json fields, QString userId); // `position`
    QCoro::Task<Json> updatePosition(Json fields, QString userId); // `position`
    QCoro::Task<> deletePosition(QString id, QString userId);
    QCoro::Task<Json> payroll(QDate month, QString userId);
    // Refused with 409 when paid from a cash shift that is not open.
    QCoro::Task<Json> createPayrollEntry(qint64 amount, QString employeeId, bool fromCash, QString kind,
                                         QString note, QDate periodMonth, QString userId); // `entry`
    // Refused with 409 when the entry was paid from a shift already closed.
    QCoro::Task<> deletePayrollEntry(QString id, QString userId);

    // Attendance: `actorUserId` acts, `userId` is the employee; times go out
    // as local date and time.
    QCoro::Task<Json> addAttendance(QString actorUserId, QDateTime clockedInAt,
                                    std::optional<QDateTime> clockedOutAt, QString userId);
    QCoro::Task<Json> editAttendance(QString actorUserId, AttendanceEnd clockedOutAt, QString id,
                                     std::optional<QDateTime> clockedInAt = {});
    // Any status below 300 succeeds.
    QCoro::Task<> deleteAttendance(QString actorUserId, QString id);

    QCoro::Task<Json> expenses(QString userId);
    QCoro::Task<Json> createExpense(Json fields, QString userId); // `expense`
    QCoro::Task<Json> updateExpense(Json fields, QString userId); // `expense`
    QCoro::Task<> deleteExpense(QString id, QString userId);
    QCoro::Task<Json> locationsList(QString userId);
    QCoro::Task<Json> createLocation(Json fields, QString userId); // `location`
    QCoro::Task<Json> renameLocation(Json fields, QString userId); // `location`
    QCoro::Task<> deleteLocation(QString id, QString userId);
    QCoro::Task<Json> locationCapabilities(QString id, QString userId);                        // `location`
    QCoro::Task<Json> saveLocationCapabilities(Json capabilities, QString id, QString userId); // `location`
    // A code to pair a new till, at `targetLocationId` when given.
    QCoro::Task<PairingCodeResult> pairingCode(std::optional<QString> targetLocationId, QString userId);
    QCoro::Task<Json> orgSettings(QString userId);
    QCoro::Task<Json> saveOrgSettings(Json fields, QString userId);
    QCoro::Task<Json> officeMessages(QString userId);
    // `locationId` none: a message to the whole organisation.
    QCoro::Task<Json> sendOfficeMessage(QString body, bool important, std::optional<QString> locationId,
                                        QString title, QString userId);
    QCoro::Task<> deleteOfficeMessage(QString id, QString userId);
};

} // namespace velk::inline core
