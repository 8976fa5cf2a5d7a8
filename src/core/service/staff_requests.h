#pragma once

#include "core/service/attendance_end.h"
#include "core/service/office_collection.h"
#include "core/service/pairing_code_result.h"
#include "core/service/service_client.h"
#include "platform/namespaces.h"

#include <QDate>
#include <QDateTime>

namespace velk::core {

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

    // The collections: list key (none: the whole answer is read), then the
    // member a written row comes back in.
    OfficeCollection staff() const { return {*this, "staff", nullptr, "staff"}; }
    OfficeCollection positions() const { return {*this, "positions", nullptr, "position"}; }
    // Entries are written with createPayrollEntry; a delete is refused with
    // 409 when the entry was paid from a shift already closed.
    OfficeCollection payroll() const { return {*this, "payroll", nullptr, "entry"}; }
    OfficeCollection expenses() const { return {*this, "expenses", "expenses", "expense"}; }
    OfficeCollection locations() const { return {*this, "locations", "locations", "location"}; }
    // Messages are written with sendOfficeMessage.
    OfficeCollection officeMessages() const { return {*this, "messages/office", nullptr}; }

    // The month's payroll.
    QCoro::Task<Json> payrollMonth(QDate month, QString userId);
    // Refused with 409 when paid from a cash shift that is not open.
    QCoro::Task<Json> createPayrollEntry(qint64 amount, QString employeeId, bool fromCash, QString kind,
                                         QString note, QDate periodMonth, QString userId); // `entry`

    // Attendance: `actorUserId` acts, `userId` is the employee; times go out
    // as local date and time.
    QCoro::Task<Json> addAttendance(QString actorUserId, QDateTime clockedInAt,
                                    std::optional<QDateTime> clockedOutAt, QString userId);
    QCoro::Task<Json> editAttendance(QString actorUserId, AttendanceEnd clockedOutAt, QString id,
                                     std::optional<QDateTime> clockedInAt = {});
    // Any status below 300 succeeds.
    QCoro::Task<> deleteAttendance(QString actorUserId, QString id);

    QCoro::Task<Json> locationCapabilities(QString id, QString userId);                        // `location`
    QCoro::Task<Json> saveLocationCapabilities(Json capabilities, QString id, QString userId); // `location`
    // A code to pair a new till, at `targetLocationId` when given.
    QCoro::Task<PairingCodeResult> pairingCode(std::optional<QString> targetLocationId, QString userId);
    QCoro::Task<Json> orgSettings(QString userId);
    QCoro::Task<Json> saveOrgSettings(Json fields, QString userId);
    // `locationId` none: a message to the whole organisation.
    QCoro::Task<Json> sendOfficeMessage(QString body, bool important, std::optional<QString> locationId,
                                        QString title, QString userId);
};

} // namespace velk::core
