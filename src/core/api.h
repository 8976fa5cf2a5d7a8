#pragma once

#include "core/assortment_result.h"
#include "core/attendance_end.h"
#include "core/auth_results.h"
#include "core/categories_result.h"
#include "core/floor_image.h"
#include "core/http.h"
#include "core/json.h"
#include "core/loyalty_customer.h"
#include "core/pairing_code_result.h"

#include <QDate>
#include <QDateTime>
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
    // These answer with a result record instead of raising a refusal; only a
    // missing or unreadable answer raises. Requests without a location are
    // static.

    // Pairs with a one-time code at apiBase; when that region refuses, tries
    // the other region once and, when it pairs there, moves apiBase to it.
    // Stores the region in use (velk.region.base) whenever the first attempt
    // was answered.
    static QCoro::Task<PairResult> pairDevice(QString code, QString platform);
    // Moves apiBase to the region of the device's country, then asks the
    // service to e-mail a confirmation code.
    static QCoro::Task<RegisterStartResult> registerStart(QString orgName, QString ownerName, QString email,
                                                          QString password);
    // Creates the organisation; on success stores apiBase as the region base.
    static QCoro::Task<RegisterResult> registerVerify(QString email, QString otp);
    // Fetches the device token for currentDeviceId (nothing without one) and
    // stores it; 410 removes it. Never raises.
    static QCoro::Task<> refreshDeviceToken();
    // apiBase + "/login-cover-default.jpg".
    static QString defaultCoverUrl();

    // The PIN check; sends deviceId when the device has one.
    QCoro::Task<VerifyPinResult> verifyPinOnly(QString pin);
    QCoro::Task<VerifyPinResult> verifyAdminLogin(QString identifier, QString password);
    // The menu snapshot as text, with If-None-Match when `etag` is given.
    // Raises DeviceUnlinkedException on 410, StatusFailure "menu <status>" on
    // any status but 200 and 304.
    QCoro::Task<MenuFetch> fetchMenuRaw(std::optional<QString> etag);
    QCoro::Task<QList<RosterUser>> fetchRoster();
    // The PIN screen's picture; answers the new picture's address, if any.
    QCoro::Task<std::optional<QString>> uploadCover(QByteArray bytes, QString fileName, QString userId);
    QCoro::Task<> clearCover(QString userId);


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
    // The back office's catalogue. Rows travel as the service's JSON objects:
    // `fields` are the page's keys in the page's order, holding the row's `id`
    // for an update or an existing row saved. `userId` is the acting user.
    // Arguments are taken by value: a request outlives its caller's
    // temporaries. A delete succeeds on status 200 alone.

    // `type` "dish" or "goods" narrows the list.
    QCoro::Task<Json> products(QString userId, std::optional<QString> type = {});
    QCoro::Task<Json> createProduct(Json fields, QString userId); // the answer's `product`
    QCoro::Task<Json> updateProduct(Json fields, QString userId); // the answer's `product`
    // The whole answer: `deactivated` true when the service kept the product.
    QCoro::Task<Json> deleteProduct(QString id, QString userId);
    // The stored picture's reference, or none.
    QCoro::Task<std::optional<QString>> uploadProductImage(QByteArray bytes, QString fileName,
                                                           QString userId);
    QCoro::Task<QString> generateBarcode(QString productId, QString userId);

    QCoro::Task<CategoriesResult> categories(QString userId);
    QCoro::Task<CategoriesResult> createCategory(QString color, QString name, std::optional<QString> parentId,
                                                 QString userId);
    // An edit body or a reorder body, without `userId`.
    QCoro::Task<CategoriesResult> updateCategories(Json changes, QString userId);
    QCoro::Task<CategoriesResult> deleteCategory(QString id, QString userId);
    QCoro::Task<std::optional<QString>> uploadCategoryImage(QByteArray bytes, QString categoryId,
                                                            QString fileName, QString userId);
    QCoro::Task<> clearCategoryImage(QString categoryId, QString userId);

    QCoro::Task<Json> modifierGroups(QString userId);
    QCoro::Task<Json> createModifierGroup(Json fields, QString userId); // `modifierGroup`
    QCoro::Task<Json> updateModifierGroup(Json fields, QString userId); // `modifierGroup`
    // The whole answer: `detached` counts the products the group was taken off.
    QCoro::Task<Json> deleteModifierGroup(QString id, QString userId);
    QCoro::Task<Json> sizeScales(QString userId);
    QCoro::Task<Json> saveSizeScale(Json fields, QString userId); // `scale`
    QCoro::Task<> deleteSizeScale(QString id, QString userId);
    QCoro::Task<Json> ingredients(QString userId);
    QCoro::Task<Json> createIngredient(Json fields, QString userId); // `item`
    QCoro::Task<Json> updateIngredient(Json fields, QString userId); // `item`
    QCoro::Task<> deleteIngredient(QString id, QString userId);

    QCoro::Task<Json> priceLists(QString userId);
    QCoro::Task<QString> savePriceList(Json fields, QString userId); // the saved list's id
    QCoro::Task<> deletePriceList(QString id, QString userId);
    QCoro::Task<Json> promotions(QString userId);
    QCoro::Task<Json> savePromotion(Json fields, QString userId); // `promotion`
    QCoro::Task<> deletePromotion(QString id, QString userId);
    QCoro::Task<Json> discountPresets(QString userId);
    QCoro::Task<> saveDiscountPreset(Json fields, QString userId);
    QCoro::Task<> deleteDiscountPreset(QString id, QString userId);

    // Quick menu writes answer with every quick menu after the change.
    QCoro::Task<Json> quickMenus(QString userId);
    QCoro::Task<Json> createQuickMenu(QString name, QString userId);
    // A rename, products or reorder body, without `userId`.
    QCoro::Task<Json> updateQuickMenus(Json changes, QString userId);
    QCoro::Task<Json> deleteQuickMenu(QString id, QString userId);
    QCoro::Task<AssortmentResult> assortment(QString userId);
    // All products assigned to this location; answers the stored ids.
    QCoro::Task<QStringList> saveAssortment(QStringList productIds, QString userId);

    QCoro::Task<Json> aggregators(QString userId);
    // `id` for an existing row, `preset` (a preset's key) for a new row made
    // from it; the label is trimmed and the percent read with a comma as the
    // decimal point (0 when unreadable).
    QCoro::Task<Json> saveAggregator(bool active, QString commissionPercent, std::optional<QString> id,
                                     QString label, std::optional<QString> preset, QString userId);
    QCoro::Task<> deleteAggregator(QString id, QString userId);
    // The three payment-method writes share one path; the keys tell them apart.
    QCoro::Task<Json> paymentMethods(QString userId);
    QCoro::Task<Json> addPaymentMethod(QString label, QString userId);
    QCoro::Task<Json> editPaymentMethod(QString id, QString userId, std::optional<QString> label = {},
                                        std::optional<bool> active = {});
    QCoro::Task<Json> reorderPaymentMethods(QStringList order, QString userId);
    QCoro::Task<> deletePaymentMethod(QString id, QString userId);

    // ---- end of menu setup ----

    // ---- stock, purchasing and transfers (stock_requests.cpp) ----
    // Every change is one request; pages read the data again after it.
    // Quantities are decimals in the product's stock unit.

    QCoro::Task<Json> suppliers(QString userId);
    QCoro::Task<Json> createSupplier(Json fields, QString userId);             // `supplier`
    QCoro::Task<Json> updateSupplier(QString id, Json fields, QString userId); // `supplier`
    // Refused with the text "in_use" while purchase orders use the supplier.
    QCoro::Task<> deleteSupplier(QString id, QString userId);
    QCoro::Task<Json> purchaseOrders(QString userId);
    QCoro::Task<QString> createPurchaseOrder(Json fields, QString userId); // the new draft's id
    QCoro::Task<Json> purchaseOrderDetail(QString id, QString userId);     // `purchaseOrder`
    QCoro::Task<Json> markPurchaseOrderOrdered(QString id, QString userId);
    QCoro::Task<Json> receivePurchaseOrder(QString id, QDate invoiceDate, QString invoiceNumber, Json lines,
                                           QString userId);
    QCoro::Task<Json> updatePurchaseOrderInvoice(QString id, QDate invoiceDate, QString invoiceNumber,
                                                 QString userId);
    QCoro::Task<Json> cancelPurchaseOrder(QString id, QString userId);

    QCoro::Task<Json> stockBalances(QString userId);
    // The range goes out only when both bounds are given.
    QCoro::Task<Json> stockMovements(std::optional<QDateTime> from, QString productId,
                                     std::optional<QDateTime> to, QString userId);
    // `costPerUnit` in minor units; the pages give it and `expiresAt` for a
    // supply only.
    QCoro::Task<Json> postStockMovement(QString productId, double quantity, QString type, QString userId,
                                        std::optional<qint64> costPerUnit = {},
                                        std::optional<QDate> expiresAt = {},
                                        std::optional<QString> note = {});
    QCoro::Task<Json> postProduction(QString productId, double quantity, QString userId);
    QCoro::Task<Json> stockExpiry(int days, QString userId);

    QCoro::Task<Json> stockCounts(QString userId);
    // A new count, or the one already open.
    QCoro::Task<QString> startStockCount(QString userId);
    QCoro::Task<Json> stockCountDetail(QString id, QString userId); // `stockCount`
    QCoro::Task<Json> saveStockCountLines(QString id, Json lines, QString userId);
    QCoro::Task<Json> completeStockCount(QString id, Json lines, QString userId);
    QCoro::Task<Json> reopenStockCount(QString id, QString userId);
    QCoro::Task<> cancelStockCount(QString id, QString userId);

    // TransfersApi: goods moving between the organisation's locations. Every
    // answer is read by the transfer rule (refusals carry `error` alone).
    QCoro::Task<Json> transfers(QString userId);
    QCoro::Task<Json> transferDetail(QString id, QString userId); // `transfer`
    // What can be sent; an empty list when the answer has none.
    QCoro::Task<Json> transferItems(QString userId);
    // `note` trimmed, null when blank.
    QCoro::Task<Json> sendTransfer(Json lines, QString note, QString toLocationId, QString userId);
    QCoro::Task<Json> receiveTransfer(QString id, Json lines, QString userId); // at the destination
    QCoro::Task<Json> cancelTransfer(QString id, QString userId);              // at the source

    // ---- end of stock ----

    // ---- staff, organisation and reports (office_requests.cpp) ----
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

    // Report ranges go out only when both bounds are given. The exports are
    // file bytes and may take up to 90 s.
    QCoro::Task<Json> reports(std::optional<QDateTime> from, std::optional<QDateTime> to, QString userId);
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

    // ---- end of office ----

protected:
    // The four request helpers; every request row of the service tables is one
    // of these or a special request of its own. Arguments are taken by value:
    // a task can outlive the caller's temporaries.
    QCoro::Task<Json> send(QString method, QString path, Json body);
    QCoro::Task<Json> getMap(QString path);
    // The answer's list (`key` picks it out of an object); a Json array.
    QCoro::Task<Json> getList(QString path, std::optional<QString> key = {});
    QCoro::Task<QByteArray> getBytes(QString path);

    // The shared client with the URL built from apiBase; no status rules.
    static QCoro::Task<HttpAnswer> request(QByteArray method, QString path, std::optional<Json> body = {},
                                           qint64 timeoutMs = 6000);
    static QUrl urlFor(const QString &path);
};
