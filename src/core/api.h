#pragma once

#include "core/floor_image.h"
#include "core/http.h"
#include "core/json.h"
#include "core/loyalty_customer.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

// The service answered and refused. Shown to the user, never retried or queued.
class ApiRejected : public std::exception
{
public:
    ApiRejected(int status, std::optional<QString> error = {}, std::optional<QString> code = {});

    int status() const { return m_status; }
    const std::optional<QString> &error() const { return m_error; }
    const std::optional<QString> &code() const { return m_code; }

    // What screens show: the service's text, else "Ошибка сервера (<status>)".
    QString text() const;
    const char *what() const noexcept override { return m_what.constData(); }

private:
    int m_status;
    std::optional<QString> m_error;
    std::optional<QString> m_code;
    QByteArray m_what;
};

// The error text and code of a refusal body: `message`, else `error`; `code`.
struct RefusalText
{
    std::optional<QString> error;
    std::optional<QString> code;

    static RefusalText fromBody(const Json &body);
    // `error` alone, for the requests that read only that key.
    static RefusalText errorOnly(const Json &body);
};

// Percent-encoding for everything put into a URL: ids never change what a
// path or query means.
namespace url {
// One path segment: everything but the unreserved characters and ':' (so
// "client:<uuid>" keeps its colon) is encoded.
QString segment(const QString &value);
// A query value: everything but the unreserved characters is encoded
// ("+" becomes %2B, a space %20).
QString query(const QString &value);
// A form-encoded query value: as query(), but a space becomes "+".
QString form(const QString &value);
} // namespace url

// A random version-4 UUID from the system's secure random source.
QString newUuid();

// The REST client bound to one location. It holds nothing but the id, so
// screens make one wherever they need it.
class VelkApi
{
public:
    explicit VelkApi(QString locationId = {});

    QString locationId;

    // The location's own prefix, "/api/pos/<locationId>" with the id encoded.
    QString posPath() const;

    // Request groups, one source file each. Keep each group's declarations
    // inside its own section.

    // ---- pairing, registration and sign-in (auth_requests.cpp) ----

    // ---- end of sign-in ----

    // ---- till, shift and order requests (till_requests.cpp) ----
    // Arguments are taken by value: a task may be awaited after the caller's
    // temporaries are gone.

    // Orders. `orderId` may be a "client:<uuid>" reference to an order the
    // service has not numbered yet.

    // The order JSON as TillOrder::toApi made it. Not bound to the location.
    QCoro::Task<Json> postOrder(Json order);
    QCoro::Task<Json> setOrderStatus(QString orderId, QString status, std::optional<QString> userId = {},
                                     std::optional<QString> cancelReason = {},
                                     std::optional<QString> clientUuid = {});
    struct CloseTabExtras
    {
        std::optional<QString> clientUuid;
        qint64 tip = 0;
        qint64 serviceCharge = 0;
        // What the tab held when a close was queued offline.
        std::optional<QStringList> expectOrderIds;
        std::optional<QStringList> expectClientUuids;
    };
    QCoro::Task<Json> closeTab(QString tableId, Json payments, QString userId, CloseTabExtras extras);
    QCoro::Task<Json> closeTab(QString tableId, Json payments, QString userId);
    QCoro::Task<Json> setItemsStatus(QString orderId, QStringList itemIds, QString status,
                                     std::optional<QString> clientUuid = {});
    // Refused for every status of 300 or more.
    QCoro::Task<> payOrder(QString orderId, Json payments, qint64 serviceCharge, qint64 tip, QString userId);
    QCoro::Task<Json> prepayOrder(QString orderId, Json payments, QString userId);
    // Without a course the service fires the next one. Refused for 300 or more.
    QCoro::Task<> fireCourse(QString orderId, QString userId, std::optional<int> course = {});
    QCoro::Task<> removeOrderItem(QString orderId, QString itemId, QString reason);
    QCoro::Task<Json> moveOrderItem(QString orderId, QString itemId, QString targetTableId, QString userId);
    QCoro::Task<Json> payTableGuest(QString tableId, int guest, QString clientUuid, Json payments,
                                    QString userId);
    QCoro::Task<Json> fetchActiveOrders();
    QCoro::Task<Json> fetchUnpaidChecks();
    QCoro::Task<Json> fetchBanquets();
    QCoro::Task<Json> fetchDeliveries();
    QCoro::Task<Json> setDeliveryStatus(QString orderId, QString status, QString userId,
                                        std::optional<QString> courierId = {});
    // Parks a till order; gives the hold's id.
    QCoro::Task<QString> createHold(Json fields);
    QCoro::Task<Json> fetchHolds();
    QCoro::Task<QString> createBanquet(Json fields);

    // Cash and shifts. postCashOp is not bound to the location.
    QCoro::Task<> postCashOp(QString shiftId, Json operation);
    // Refused for every status of 300 or more, with `error` before `message`.
    QCoro::Task<Json> openShift(qint64 openingCash, QString openedById);
    QCoro::Task<Json> closeShift(QString shiftId, qint64 countedCash, QString closedById);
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

    // ---- end of till ----

    // ---- tables, bookings and location settings (table_requests.cpp) ----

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
    QCoro::Task<Json> addToWaitlist(QString guestName, QString guestPhone, int guests,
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

    // ---- end of tables ----

    // ---- menu setup (menu_setup_requests.cpp) ----

    // ---- end of menu setup ----

    // ---- stock, purchasing and transfers (stock_requests.cpp) ----

    // ---- end of stock ----

    // ---- staff, organisation and reports (office_requests.cpp) ----

    // ---- end of office ----

protected:
    // The four request helpers; every request row of the service tables is one
    // of these or a special request of its own.
    QCoro::Task<Json> send(const QString &method, const QString &path, const Json &body);
    QCoro::Task<Json> getMap(const QString &path);
    // The answer's list (`key` picks it out of an object); a Json array.
    QCoro::Task<Json> getList(const QString &path, std::optional<QString> key = {});
    QCoro::Task<QByteArray> getBytes(const QString &path);

    // The shared client with the URL built from apiBase; no status rules.
    static QCoro::Task<HttpAnswer> request(const QByteArray &method, const QString &path,
                                           const std::optional<Json> &body = {},
                                           qint64 timeoutMs = 6000);
    static QUrl urlFor(const QString &path);
};
