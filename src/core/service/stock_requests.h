#pragma once

#include "core/numbers/decimal.h"
#include "core/service/office_collection.h"
#include "core/service/service_client.h"
#include "platform/namespaces.h"

#include <QDate>
#include <QDateTime>

namespace velk::core {

// Stock, purchasing and transfers.
class StockRequests : public ServiceClient
{
public:
    using ServiceClient::ServiceClient;
    explicit StockRequests(const ServiceClient &client)
        : ServiceClient(client)
    {}

    // Every change is one request; pages read the data again after it.
    // Quantities are decimals in the product's stock unit.

    // The collections: list key, then the member a written row comes back
    // in. A supplier's delete is refused with the text "in_use" while
    // purchase orders use it; cancelling a stock count deletes it.
    OfficeCollection suppliers() const { return {*this, "suppliers", "suppliers", "supplier"}; }
    OfficeCollection purchaseOrders() const { return {*this, "purchase-orders", "purchaseOrders"}; }
    OfficeCollection stock() const { return {*this, "stock", "items"}; }
    OfficeCollection stockCounts() const { return {*this, "stock-counts", "stockCounts"}; }

    // This update's body leads with the row's id.
    QCoro::Task<Json> updateSupplier(QString id, Json fields, QString userId); // `supplier`
    QCoro::Task<QString> createPurchaseOrder(Json fields, QString userId);     // the new draft's id
    QCoro::Task<Json> purchaseOrderDetail(QString id, QString userId);         // `purchaseOrder`
    QCoro::Task<Json> markPurchaseOrderOrdered(QString id, QString userId);
    QCoro::Task<Json> receivePurchaseOrder(QString id, QDate invoiceDate, QString invoiceNumber, Json lines,
                                           QString userId);
    QCoro::Task<Json> updatePurchaseOrderInvoice(QString id, QDate invoiceDate, QString invoiceNumber,
                                                 QString userId);
    QCoro::Task<Json> cancelPurchaseOrder(QString id, QString userId);

    // The range goes out only when both bounds are given.
    QCoro::Task<Json> stockMovements(std::optional<QDateTime> from, QString productId,
                                     std::optional<QDateTime> to, QString userId);
    // Its path, for a reader that takes the answer's bytes itself.
    QString stockMovementsPath(const std::optional<QDateTime> &from, const QString &productId,
                               const std::optional<QDateTime> &to, const QString &userId) const;
    // `costPerUnit` in minor units; the pages give it and `expiresAt` for a
    // supply only.
    QCoro::Task<Json> postStockMovement(QString productId, Decimal quantity, QString type, QString userId,
                                        std::optional<qint64> costPerUnit = {},
                                        std::optional<QDate> expiresAt = {},
                                        std::optional<QString> note = {});
    QCoro::Task<Json> postProduction(QString productId, Decimal quantity, QString userId);
    QCoro::Task<Json> stockExpiry(int days, QString userId);

    // A new count, or the one already open.
    QCoro::Task<QString> startStockCount(QString userId);
    QCoro::Task<Json> stockCountDetail(QString id, QString userId); // `stockCount`
    QCoro::Task<Json> saveStockCountLines(QString id, Json lines, QString userId);
    QCoro::Task<Json> completeStockCount(QString id, Json lines, QString userId);
    QCoro::Task<Json> reopenStockCount(QString id, QString userId);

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
};

} // namespace velk::core
