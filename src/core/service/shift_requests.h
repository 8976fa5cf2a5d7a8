#pragma once

#include "core/service/service_client.h"
#include "platform/namespaces.h"

namespace velk::core {

// Cash, shifts, receipts and refunds, and the staff's own clock-in time.
class ShiftRequests : public ServiceClient
{
public:
    using ServiceClient::ServiceClient;
    explicit ShiftRequests(const ServiceClient &client)
        : ServiceClient(client)
    {}

    // Cash and shifts. postCashOp is not bound to the location.
    QCoro::Task<> postCashOp(QString shiftId, Json operation);
    // Refused for every status of 300 or more, with `error` before `message`.
    QCoro::Task<Json> openShift(qint64 openingCash, QString openedById);
    // The clientUuid names this closing: a closing queued after an answer
    // that was lost carries the same one, so the service closes once.
    QCoro::Task<Json> closeShift(QString shiftId, qint64 countedCash, QString closedById, QString clientUuid);
    QCoro::Task<Json> xReport(QString shiftId, QString userId);
    QCoro::Task<Json> closeDay(QString businessDate, QString userId);
    QCoro::Task<Json> acceptShift(QString shiftId, qint64 recountedCash, QString userId);
    // None when no shift is open.
    QCoro::Task<std::optional<Json>> fetchOpenShift();
    QCoro::Task<Json> shiftOrders(QString shiftId, QString userId);
    QCoro::Task<Json> shiftHistory(QString userId);
    QCoro::Task<Json> receiptData(QString orderId, QString userId);
    QCoro::Task<Json> refund(QString orderId, qint64 amount, QString clientUuid, QString method,
                             QString reason, QString userId);
    QCoro::Task<Json> createReturn(Json returnBody);
    // `cashierId` only for the mode "user".
    QCoro::Task<Json> setReceiptCashier(QString shiftId, std::optional<QString> cashierId, QString mode,
                                        QString userId);
    QCoro::Task<Json> receiptCashierCandidates(QString shiftId, QString userId);

    // Staff time. `day` is a day key ("2026-03-02").
    QCoro::Task<Json> clockIn(QString userId);
    QCoro::Task<Json> clockOut(QString userId);
    QCoro::Task<Json> fetchAttendance(QString actorUserId, QString day);
    QCoro::Task<Json> personalSummary(QString userId, QString period = QStringLiteral("today"));
};

} // namespace velk::core
