#pragma once

#include "core/loyalty_customer.h"
#include "core/menu/floor_image.h"
#include "core/service/service_client.h"
#include "platform/namespaces.h"

#include <QByteArray>
#include <QStringList>

namespace velk::core {

// Tables and floor, customers and bookings, and the location's settings
// (messages, pickup board, kitchen stations, receipts, help).
class TableRequests : public ServiceClient
{
public:
    using ServiceClient::ServiceClient;
    explicit TableRequests(const ServiceClient &client)
        : ServiceClient(client)
    {}

    // Tables and floor.
    QCoro::Task<Json> tableTab(QString tableId);
    QCoro::Task<Json> tablesSummaryRaw();
    QCoro::Task<Json> saveFloor(QStringList deletedTableIds, Json objects, Json tables, QString userId);
    QCoro::Task<FloorImage> uploadFloorImage(QByteArray bytes, QString fileName, QString userId);

    // Customers and bookings. The customer requests never raise ApiRejected.
    QCoro::Task<std::optional<LoyaltyCustomer>> findCustomer(QString organizationId, QString phone);
    QCoro::Task<LoyaltyCustomer> createCustomer(QString name, QString organizationId, QString phone);
    QCoro::Task<Json> fetchCustomers(QString userId);
    QCoro::Task<Json> fetchReservations();
    QCoro::Task<Json> createReservation(Json fields);
    QCoro::Task<Json> setReservationStatus(QString reservationId, QString status);
    QCoro::Task<Json> fetchWaitlist();
    // An absent phone or note goes as null.
    QCoro::Task<Json> addToWaitlist(QString guestName, std::optional<QString> guestPhone, int guests,
                                    std::optional<QString> note);
    QCoro::Task<Json> setWaitlistStatus(QString entryId, QString status);
    QCoro::Task<Json> fetchWaiterDebts(QString userId);
    QCoro::Task<Json> settleWaiterDebt(QString debtId, QString userId);

    // Stop list.
    QCoro::Task<Json> addToStopList(QString productId, QString userId);
    QCoro::Task<> removeFromStopList(QString productId, QString userId);

    // Till messages.
    QCoro::Task<Json> fetchMessages(std::optional<QString> userId = {});
    QCoro::Task<Json> markMessagesRead(QStringList ids, QString userId);

    // Pickup board.
    QCoro::Task<Json> boardSettings(std::optional<QString> id, QString userId);
    QCoro::Task<Json> saveBoardSettings(std::optional<QString> id, QString userId, bool rotate = false,
                                        std::optional<Json> settings = {});
    // The stored sound's address.
    QCoro::Task<QString> uploadBoardSound(QByteArray bytes, QString fileName, QString userId);

    // Kitchen stations. Without an id a new station is made.
    QCoro::Task<Json>
    saveKitchenStation(std::optional<QString> id, QString name, QString printerIp, int printerPort,
                       std::optional<QString> windowsPrinter, std::optional<QString> duplicatePrinterIp,
                       std::optional<int> duplicatePrinterPort, std::optional<QString> backupPrinterIp,
                       std::optional<int> backupPrinterPort, bool combinedTicket, QString userId);
    QCoro::Task<> deleteKitchenStation(QString id, QString userId);
    QCoro::Task<Json> reorderKitchenStations(QStringList order, QString userId);

    // Receipt settings; the logo upload also serves the pickup board.
    QCoro::Task<Json> receiptSettings(QString userId);
    QCoro::Task<Json> saveReceiptSettings(Json settings, QString userId);
    QCoro::Task<QString> uploadReceiptLogo(QByteArray bytes, QString fileName, QString userId);

    // Help and assistant. helpContent is not bound to the location.
    QCoro::Task<Json> helpContent(QString locale);
    // `history` (role and content objects) goes only with a question.
    QCoro::Task<QString> aiAsk(Json history, QString locale, int periodDays, std::optional<QString> question,
                               QString userId);
};

} // namespace velk::core
