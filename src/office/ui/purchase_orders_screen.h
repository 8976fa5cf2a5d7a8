#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/stock_requests.h"
#include "kit/office/office_records_page.h"
#include "kit/screen_namespaces.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace velk::office {

// The location's orders to suppliers with their status, searchable, and the
// way to a new order. The suppliers load with the orders, for the new order.
class PurchaseOrdersScreen : public OfficeRecordsPage
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "suppliers.manage";

    // Opens the new-order page with the loaded suppliers; true when an order
    // was created. The page pushes the new purchase order unless told.
    using NewOrderOpener = std::function<QCoro::Task<bool>(PurchaseOrdersScreen *page, Json suppliers)>;

    PurchaseOrdersScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }
    const std::optional<Json> &suppliers() const { return m_suppliers; }

    void setNewOrderOpener(NewOrderOpener opener) { m_openNewOrder = std::move(opener); }

    QCoro::Task<> load();
    // The new-order page; after it created an order, the reload is awaited.
    QCoro::Task<> create();
    // The order's detail page; the list reloads only when a step was taken there.
    QCoro::Task<> openOrder(QString id);

protected:
    void fillRows() override;

private:
    void refresh();
    void logOrders() const;

    StockRequests m_api;
    RosterUser m_user;
    std::optional<Json> m_orders;
    std::optional<Json> m_suppliers;
    std::optional<QString> m_errorText;
    bool m_loading = false;
    quint64 m_generation = 0;
    NewOrderOpener m_openNewOrder;
};

} // namespace velk::office
