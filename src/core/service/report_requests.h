#pragma once

#include "core/service/service_client.h"
#include "platform/namespaces.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>

namespace velk::core {

// Reports and exports, and the office group (cash flow, dashboard, forecasts,
// reviews, kitchen plan, notifications, schedule).
class ReportRequests : public ServiceClient
{
public:
    using ServiceClient::ServiceClient;
    explicit ReportRequests(const ServiceClient &client)
        : ServiceClient(client)
    {}

    // Report ranges go out only when both bounds are given. The exports are
    // file bytes and may take up to 90 s.
    QCoro::Task<Json> reports(std::optional<QDateTime> from, std::optional<QDateTime> to, QString userId);
    // The same document's bytes, unread: a year's document runs to
    // megabytes, and the reports page keeps it in a form of its own.
    QCoro::Task<QByteArray> reportsBytes(std::optional<QDateTime> from, std::optional<QDateTime> to,
                                         QString userId);
    QCoro::Task<QByteArray> reportsXlsx(std::optional<QDateTime> from, std::optional<QDateTime> to,
                                        QString userId);
    // `location` a location id or "all"; a `sheet` asks for that one sheet as CSV.
    QCoro::Task<QByteArray> accountantExport(QDate from, QString location, std::optional<QString> sheet,
                                             QDate to, QString userId);
    QCoro::Task<Json> accountantExportMeta(QString userId);
    QCoro::Task<Json> auditLog(std::optional<QDateTime> from, int page, std::optional<QDateTime> to,
                               QString userId);
    QCoro::Task<Json> forecast(QString userId);

    // OfficeApi: queries leave out what is none, answers are read by the
    // office rule (refusals carry `message`, else `error`). `locale` is the
    // interface language's code; `period` a preset ("today", "yesterday",
    // "week", "month", "all") or none for the custom range of day keys.
    QCoro::Task<Json> cashFlow(std::optional<QDate> from, QString locale, std::optional<QString> period,
                               std::optional<QDate> to, QString userId);
    QCoro::Task<Json> officeDashboard(QString locale, QString period, QString userId);
    QCoro::Task<Json> salesForecast(QString userId);
    QCoro::Task<Json> reviewsReport(std::optional<QDate> from, std::optional<QString> period,
                                    std::optional<QDate> to, QString userId);
    // `date` none on the first load: the service picks the day and says which.
    QCoro::Task<Json> kitchenPlan(std::optional<QString> date, QString locale, QString userId);
    QCoro::Task<Json> setKitchenPlanPortions(QString date, int portions, QString productId, QString userId);
    QCoro::Task<> clearKitchenPlanPortions(QString date, QString productId, QString userId);
    QCoro::Task<Json> notificationsFeed(QString locale, QString userId);
    QCoro::Task<Json> schedule(QDateTime from, QDateTime to, QString userId);
    // `note` trimmed, null when blank.
    QCoro::Task<Json> createScheduleShift(QDateTime endAt, QString note, QString staffId, QDateTime startAt,
                                          QString userId);
    QCoro::Task<Json> updateScheduleShift(QDateTime endAt, QString id, QString note, QDateTime startAt,
                                          QString userId);
    QCoro::Task<> deleteScheduleShift(QString id, QString userId);
};

} // namespace velk::core
