#include "office/ui/purchase_orders_screen.h"

#include "core/office_widget_rules.h"
#include "core/service/api_rejected.h"
#include "i18n/purchase_orders_l.h"
#include "kit/icons.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_table_rows.h"
#include "kit/plain_label.h"
#include "kit/theme.h"
#include "office/purchase_order_status.h"
#include "office/stock_captions.h"

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>

namespace velk::office {

PurchaseOrdersScreen::PurchaseOrdersScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent)
    : PurchaseOrdersScreen(std::move(api), std::move(user), std::move(title),
                           new BarButton(kit::icon::addCircleOutline, purchaseOrdersL().add, {.light = true}),
                           parent)
{}

PurchaseOrdersScreen::PurchaseOrdersScreen(ServiceClient api, RosterUser user, QString title, BarButton *add,
                                           QWidget *parent)
    : OfficeLoadPage({.title = title,
                      .load = [this] { load(); },
                      .refreshName = QStringLiteral("purchaseOrdersRefresh"),
                      .userId = user.id,
                      .footerActions = {add}},
                     parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_add(add)
{
    setObjectName(QStringLiteral("purchaseOrdersScreen"));
    const PurchaseOrdersL &t = purchaseOrdersL();
    m_add->setObjectName(QStringLiteral("purchaseOrdersAdd"));
    m_error = new OfficeLoadError(QString(), {}, body());
    m_error->setObjectName(QStringLiteral("purchaseOrdersError"));
    addState(QStringLiteral("error"), m_error);
    m_empty = wrappedLabel(t.empty, 16, 400, palette::officeSecondary, body());
    m_empty->setObjectName(QStringLiteral("purchaseOrdersEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    addState(QStringLiteral("empty"), m_empty);
    m_rows = new OfficeTableRows({}, this);
    auto *panel = new OfficeListPanel(m_rows);
    panel->setObjectName(QStringLiteral("purchaseOrdersPanel"));
    m_list = new OfficeListBody({panel},
                                {.onSearch =
                                     [this](const QString &query) {
                                         m_query = query;
                                         fillRows();
                                     }},
                                body());
    m_list->setObjectName(QStringLiteral("purchaseOrdersList"));
    addState(QStringLiteral("list"), m_list);
    refresh();
}

QCoro::Task<> PurchaseOrdersScreen::load()
{
    if (!m_user.has(QString::fromLatin1(kPermission))) {
        m_errorText = purchaseOrdersL().noAccess;
        refresh();
        co_return;
    }
    // Only the latest load's answer is applied; an earlier one still under
    // way finds the generation moved on.
    const quint64 generation = ++m_generation;
    m_loading = true;
    m_errorText.reset();
    refresh();
    QPointer<PurchaseOrdersScreen> self(this);
    std::optional<QString> failure;
    Json orders;
    Json suppliers;
    try {
        orders = co_await m_api.purchaseOrders().list(m_user.id);
        if (!self || generation != self->m_generation)
            co_return;
        suppliers = co_await m_api.suppliers().list(m_user.id);
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        failure = purchaseOrdersL().noConnection;
    }
    if (!self || generation != m_generation)
        co_return;
    if (failure) {
        m_errorText = failure;
    } else {
        m_orders = orders.is_array() ? orders : Json::array();
        m_suppliers = suppliers.is_array() ? suppliers : Json::array();
    }
    m_loading = false;
    refresh();
}

QCoro::Task<> PurchaseOrdersScreen::create()
{
    if (!m_openNewOrder || m_loading || !m_orders || m_errorText)
        co_return;
    QPointer<PurchaseOrdersScreen> self(this);
    const bool created = co_await m_openNewOrder(this, m_suppliers.value_or(Json::array()));
    if (!self || !created)
        co_return;
    co_await self->load();
}

void PurchaseOrdersScreen::refresh()
{
    const bool listed = m_orders && !m_errorText;
    m_add->setVisible(listed);
    QPointer<PurchaseOrdersScreen> self(this);
    m_add->setOnTap(listed && !m_loading ? std::function<void()>([self] {
        if (self)
            self->create();
    })
                                         : std::function<void()>());
    if (m_errorText) {
        const bool noAccess = *m_errorText == purchaseOrdersL().noAccess;
        showPanel(
            m_error, *m_errorText, noAccess ? std::function<void()>() : [this] { load(); });
        return;
    }
    if (!m_orders) {
        showLoading();
        return;
    }
    if (m_orders->empty()) {
        showState(m_empty);
        return;
    }
    fillRows();
    showState(m_list);
}

void PurchaseOrdersScreen::fillRows()
{
    if (!m_orders)
        return;
    const PurchaseOrdersL &t = purchaseOrdersL();
    QList<OfficeTableRow> rows;
    QList<int> kept;
    for (qsizetype i = 0; i < qsizetype(m_orders->size()); ++i) {
        const Json &order = (*m_orders)[size_t(i)];
        const PurchaseOrderStatus status = PurchaseOrderStatus::of(order, t);
        const QString supplier =
            order.is_object() && order.contains("supplierName") ? jsonText(order["supplierName"]) : QString();
        rows.append(officeTableRow({{supplier, 1, Qt::AlignLeading}},
                                   {.strong = true,
                                    .sub = orderCaption(order, t),
                                    .badge = OfficeRowBadge{status.label, status.colour}}));
        if (orderMatches(order, m_query))
            kept.append(int(i));
    }
    m_rows->setRows(rows);
    if (kept.size() != rows.size())
        m_rows->setFilter([kept](int row) { return kept.contains(row); });
    m_list->setNoMatches(kept.isEmpty());
}

} // namespace velk::office
