/*
 * Loads purchase orders and then suppliers, keeps both as JSON and shows the orders as table rows.
 * load() moves a generation counter on, and after each await it checks that the page still exists
 * and that no later load has begun. refresh() hands the current state to the base page, while
 * fillRows() builds the rows and applies the search. create() and openOrder() await another page
 * and reload only when it reports a change.
 */
#include "office/ui/purchase_orders_screen.h"

#include "core/office_widget_rules.h"
#include "core/service/api_rejected.h"
#include "i18n/purchase_orders_l.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_table_rows.h"
#include "kit/screen_log.h"
#include "office/purchase_order_status.h"
#include "office/stock_captions.h"
#include "office/ui/new_purchase_order_screen.h"
#include "office/ui/purchase_order_detail_screen.h"

#include <QPointer>

namespace velk::office {

// The base class is initialised before the members, so user.id is read while user is still intact;
// only afterwards is it moved into m_user.
PurchaseOrdersScreen::PurchaseOrdersScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent)
    : OfficeRecordsPage({.title = title,
                         .name = QStringLiteral("purchaseOrders"),
                         .emptyText = purchaseOrdersL().empty,
                         .addText = purchaseOrdersL().add,
                         .userId = user.id,
                         .load = [this] { load(); }},
                        parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
{
    setObjectName(QStringLiteral("purchaseOrdersScreen"));
    // Client and user are captured by value and the page comes as an argument, so the lambda
    // itself holds no pointer to this screen.
    m_openNewOrder = [api = ServiceClient(m_api), user = m_user](PurchaseOrdersScreen *page, Json suppliers) {
        return NewPurchaseOrderScreen::open(page, api, user, std::move(suppliers));
    };
    refresh();
}

QCoro::Task<> PurchaseOrdersScreen::load()
{
    // Without the permission no request goes out. The text set here is also what refresh()
    // compares against to withhold the retry.
    if (!m_user.has(QString::fromLatin1(kPermission))) {
        m_errorText = purchaseOrdersL().noAccess;
        refresh();
        co_return;
    }
    // Only the latest load's answer is applied; an earlier one still under
    // way finds the generation moved on.
    const quint64 generation = ++m_generation;
    // Set before the first await, so create() refuses while the load runs. An overtaken load
    // returns without clearing it and leaves that to the newer one.
    m_loading = true;
    m_errorText.reset();
    refresh();
    QPointer<PurchaseOrdersScreen> self(this);
    std::optional<QString> failure;
    Json orders;
    Json suppliers;
    try {
        orders = co_await m_api.purchaseOrders().list(m_user.id);
        // self is tested first, because the counter may not be read once the page is gone. The
        // check between the requests also spares an overtaken load the suppliers call.
        if (!self || generation != self->m_generation)
            co_return;
        suppliers = co_await m_api.suppliers().list(m_user.id);
    } catch (const ApiRejected &refused) {
        // The text is only noted here. The page may have closed while the request failed, so
        // members are touched only after the check below.
        failure = refused.text();
    } catch (const std::exception &) {
        failure = purchaseOrdersL().noConnection;
    }
    if (!self || generation != m_generation)
        co_return;
    if (failure) {
        // m_orders and m_suppliers are left as the last good load set them.
        m_errorText = failure;
    } else {
        // An answer that is not an array counts as an empty list, so fillRows() can index m_orders
        // without testing its type.
        m_orders = orders.is_array() ? orders : Json::array();
        m_suppliers = suppliers.is_array() ? suppliers : Json::array();
    }
    m_loading = false;
    refresh();
    if (!failure)
        logOrders();
}

void PurchaseOrdersScreen::logOrders() const
{
    // What each row says, for support logs and the end-to-end roads.
    if (!lcScreen().isInfoEnabled() || !m_orders)
        return;
    const PurchaseOrdersL &t = purchaseOrdersL();
    QStringList rows;
    for (const Json &order : *m_orders) {
        const QString supplier =
            order.is_object() && order.contains("supplierName") ? jsonText(order["supplierName"]) : QString();
        rows.append(supplier + QStringLiteral(" · ") + PurchaseOrderStatus::of(order, t).label +
                    QStringLiteral(" · ") + orderCaption(order, t));
    }
    qCInfo(lcScreen).noquote() << "purchase orders:" << rows.join(QStringLiteral(" | "));
}

QCoro::Task<> PurchaseOrdersScreen::create()
{
    // Nothing opens during a load, before the first answer or while an error stands, so the
    // suppliers passed on come from a completed load.
    if (!m_openNewOrder || m_loading || !m_orders || m_errorText)
        co_return;
    QPointer<PurchaseOrdersScreen> self(this);
    const bool created = co_await m_openNewOrder(this, m_suppliers.value_or(Json::array()));
    if (!self || !created)
        co_return;
    co_await self->load();
}

// The id is taken by value and so lives in the coroutine, independent of the tapped row.
QCoro::Task<> PurchaseOrdersScreen::openOrder(QString id)
{
    QPointer<PurchaseOrdersScreen> self(this);
    const bool changed = co_await PurchaseOrderDetailScreen::open(this, m_api, m_user, std::move(id));
    if (!self || !changed)
        co_return;
    co_await self->load();
}

void PurchaseOrdersScreen::refresh()
{
    QPointer<PurchaseOrdersScreen> self(this);
    // The empty flag has three states: nullopt before the first answer, true for a loaded list
    // without orders, false otherwise. retry is withheld only for the missing permission.
    showRecords({.error = m_errorText,
                 .retry = m_errorText != purchaseOrdersL().noAccess,
                 .empty = m_orders ? std::optional<bool>(m_orders->empty()) : std::nullopt,
                 .busy = m_loading,
                 .onAdd = [self] {
                     if (self)
                         self->create();
                 }});
}

void PurchaseOrdersScreen::fillRows()
{
    if (!m_orders)
        return;
    const PurchaseOrdersL &t = purchaseOrdersL();
    QPointer<PurchaseOrdersScreen> self(this);
    QList<OfficeTableRow> rows;
    QList<int> kept;
    for (qsizetype i = 0; i < qsizetype(m_orders->size()); ++i) {
        const Json &order = (*m_orders)[size_t(i)];
        const PurchaseOrderStatus status = PurchaseOrderStatus::of(order, t);
        const QString supplier =
            order.is_object() && order.contains("supplierName") ? jsonText(order["supplierName"]) : QString();
        rows.append(officeTableRow({{supplier, 1, Qt::AlignLeading}},
                                   {.onTap =
                                        [self, id = memberText(order, "id")] {
                                            if (self)
                                                self->openOrder(id);
                                        },
                                    .strong = true,
                                    .sub = orderCaption(order, t),
                                    .badge = OfficeRowBadge{status.label, status.colour}}));
        // Every order becomes a row, and the search only collects indexes. If rows 1 and 3 of five
        // match, kept is {1, 3} and the filter passes those two.
        if (orderMatches(order, query()))
            kept.append(int(i));
    }
    // The rows go in before the filter, whose indexes refer to this new list.
    this->rows()->setRows(rows);
    if (kept.size() != rows.size())
        this->rows()->setFilter([kept](int row) { return kept.contains(row); });
    // This is also set when there are no orders at all, since kept is empty then too.
    listBody()->setNoMatches(kept.isEmpty());
}

} // namespace velk::office
