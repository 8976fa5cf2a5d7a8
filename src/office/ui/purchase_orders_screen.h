#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/stock_requests.h"
#include "kit/office/office_load_page.h"
#include "kit/screen_namespaces.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;

namespace velk::kit {
class BarButton;
class OfficeListBody;
class OfficeLoadError;
class OfficeTableRows;
} // namespace velk::kit

namespace velk::office {

// The location's orders to suppliers with their status, searchable, and the
// way to a new order. The suppliers load with the orders, for the new order.
class PurchaseOrdersScreen : public OfficeLoadPage
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "suppliers.manage";

    // Opens the new-order page with the loaded suppliers; true when an order
    // was created.
    using NewOrderOpener = std::function<QCoro::Task<bool>(PurchaseOrdersScreen *page, Json suppliers)>;

    PurchaseOrdersScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent = nullptr);

    // What the page shows (showing()): "error", "loading", "empty" or "list".
    kit::OfficeLoadError *loadError() const { return m_error; }
    QLabel *emptyLabel() const { return m_empty; }
    kit::OfficeListBody *listBody() const { return m_list; }
    kit::OfficeTableRows *rows() const { return m_rows; }
    kit::BarButton *addButton() const { return m_add; }
    bool isLoading() const { return m_loading; }
    const std::optional<Json> &suppliers() const { return m_suppliers; }

    void setNewOrderOpener(NewOrderOpener opener) { m_openNewOrder = std::move(opener); }

    QCoro::Task<> load();
    // The new-order page; after it created an order, the reload is awaited.
    QCoro::Task<> create();

private:
    PurchaseOrdersScreen(ServiceClient api, RosterUser user, QString title, kit::BarButton *add,
                         QWidget *parent);
    void refresh();
    void fillRows();

    StockRequests m_api;
    RosterUser m_user;
    std::optional<Json> m_orders;
    std::optional<Json> m_suppliers;
    std::optional<QString> m_errorText;
    bool m_loading = false;
    QString m_query;
    quint64 m_generation = 0;
    NewOrderOpener m_openNewOrder;

    kit::OfficeLoadError *m_error = nullptr;
    QLabel *m_empty = nullptr;
    kit::OfficeListBody *m_list = nullptr;
    kit::OfficeTableRows *m_rows = nullptr;
    kit::BarButton *m_add = nullptr;
};

} // namespace velk::office
