#include "office/ui/purchase_order_detail_screen.h"

#include "core/service/api_rejected.h"
#include "i18n/purchase_orders_l.h"
#include "i18n/stock_expiry_l.h"
#include "i18n/string_table.h"
#include "kit/confirm_action.h"
#include "kit/icons.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_table_rows.h"
#include "kit/plain_label.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "office/purchase_order_document.h"
#include "office/purchase_order_status.h"
#include "office/purchase_receipt.h"
#include "office/stock_captions.h"
#include "office/ui/purchase_invoice_dialog.h"
#include "office/ui/purchase_receive_dialog.h"
#include "platform/clock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velk::office {

namespace {

constexpr QRgb kReceiveBlue = 0xFF0A84FF;
constexpr QRgb kCancelRed = 0xFFFF453A;

BarButton *footerButton(QChar icon, const QString &label, const char *name, std::optional<QColor> colour)
{
    auto *button = new BarButton(icon, label, {.light = true, .colour = colour});
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QDate today()
{
    return Clock::instance().now().toLocalTime().date();
}

// The head of the document: supplier and status, number, author, the dated
// steps, the invoice and the note, each only when it reads.
QWidget *headBlock(const Json &order, QWidget *parent)
{
    const PurchaseOrdersL &t = purchaseOrdersL();
    auto *head = new QWidget(parent);
    head->setObjectName(QStringLiteral("purchaseOrderHead"));
    auto *column = new QVBoxLayout(head);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(4);
    auto *top = new QHBoxLayout;
    const Json supplier = order.value("supplier", Json::object());
    top->addWidget(wrappedLabel(memberText(supplier, "name"), 18, 700, palette::officeText, head), 1);
    const PurchaseOrderStatus status = PurchaseOrderStatus::of(order, t);
    QLabel *badge = plainLabel(status.label, 13, 600, status.colour, head);
    badge->setObjectName(QStringLiteral("purchaseOrderStatus"));
    top->addWidget(badge, 0, Qt::AlignTop);
    column->addLayout(top);
    if (const std::optional<QString> number = docNumber(order, t))
        column->addWidget(plainLabel(*number, 15, 600, palette::officeText, head));
    column->addWidget(
        plainLabel(fmt(t.createdBy, {{QStringLiteral("name"), memberText(order, "createdByName")}}), 14, 400,
                   palette::officeSecondary, head));
    const std::pair<QString, const char *> steps[] = {
        {t.statusDraft, "createdAt"}, {t.statusOrdered, "orderedAt"}, {t.statusReceived, "receivedAt"}};
    for (const auto &[label, key] : steps) {
        const QString when = fmtDate(order.value(key, Json()));
        if (!when.isEmpty())
            column->addWidget(
                plainLabel(label + QStringLiteral(": ") + when, 14, 400, palette::officeSecondary, head));
    }
    if (const std::optional<QString> invoice = invoiceText(order, t)) {
        column->addWidget(plainLabel(t.invoiceCaption + QStringLiteral(": ") + *invoice, 14, 600,
                                     palette::officeText, head));
    }
    const QString note = memberText(order, "note");
    if (!note.isEmpty())
        column->addWidget(wrappedLabel(note, 14, 400, palette::officeText, head));
    return head;
}

} // namespace

PurchaseOrderDetailScreen::FooterButtons PurchaseOrderDetailScreen::footerButtons()
{
    const PurchaseOrdersL &t = purchaseOrdersL();
    return {.send = footerButton(kit::icon::send, t.send, "purchaseOrderSend", std::nullopt),
            .receive = footerButton(kit::icon::moveToInbox, t.receive, "purchaseOrderReceive",
                                    QColor::fromRgba(kReceiveBlue)),
            .cancel = footerButton(kit::icon::cancel, t.cancelOrder, "purchaseOrderCancel",
                                   QColor::fromRgba(kCancelRed)),
            .invoice =
                footerButton(kit::icon::editNote, t.editInvoice, "purchaseOrderInvoice", std::nullopt)};
}

PurchaseOrderDetailScreen::PurchaseOrderDetailScreen(ServiceClient api, RosterUser user, QString id,
                                                     QWidget *parent)
    : PurchaseOrderDetailScreen(std::move(api), std::move(user), std::move(id), footerButtons(), parent)
{}

PurchaseOrderDetailScreen::PurchaseOrderDetailScreen(ServiceClient api, RosterUser user, QString id,
                                                     FooterButtons footer, QWidget *parent)
    : OfficeLoadPage({.title = purchaseOrdersL().detailTitle,
                      .load = [this] { load(); },
                      .refreshName = QStringLiteral("purchaseOrderRefresh"),
                      .userId = user.id,
                      .onBack = [this] { leaveWithResult(); },
                      .footerActions = {footer.send, footer.receive, footer.cancel, footer.invoice}},
                     parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_id(std::move(id))
    , m_send(footer.send)
    , m_receive(footer.receive)
    , m_cancel(footer.cancel)
    , m_invoice(footer.invoice)
{
    setObjectName(QStringLiteral("purchaseOrderDetailScreen"));
    m_error = new OfficeLoadError(QString(), {}, body());
    m_error->setObjectName(QStringLiteral("purchaseOrderError"));
    addState(QStringLiteral("error"), m_error);
    OfficeListOptions listOptions;
    listOptions.wide = true;
    m_list = new OfficeListBody(QList<QWidget *>(), listOptions, body());
    m_list->setObjectName(QStringLiteral("purchaseOrderDocument"));
    addState(QStringLiteral("document"), m_list);

    new ScreenPlaces(this);
    refresh();
}

QCoro::Task<bool> PurchaseOrderDetailScreen::open(QPointer<QWidget> context, ServiceClient api,
                                                  RosterUser user, QString id)
{
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator)
        co_return false;
    auto *page = new PurchaseOrderDetailScreen(std::move(api), std::move(user), std::move(id));
    const std::shared_ptr<bool> changed = page->m_changed;
    co_await navigator->push<bool>(page);
    co_return *changed;
}

QCoro::Task<> PurchaseOrderDetailScreen::load()
{
    // Only the latest load's answer is applied.
    const quint64 generation = ++m_generation;
    m_loading = true;
    m_errorText.reset();
    refresh();
    QPointer<PurchaseOrderDetailScreen> self(this);
    std::optional<QString> failure;
    Json order;
    try {
        order = co_await m_api.purchaseOrderDetail(m_id, m_user.id);
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        failure = purchaseOrdersL().noConnection;
    }
    if (!self || generation != self->m_generation)
        co_return;
    m_loading = false;
    if (failure)
        m_errorText = failure;
    else
        m_order = order.is_object() ? order : Json::object();
    refresh();
    if (!failure)
        logOrder();
}

void PurchaseOrderDetailScreen::refresh()
{
    fillFooter();
    if (m_errorText) {
        showPanel(m_error, *m_errorText, [this] { load(); });
        return;
    }
    if (!m_order) {
        showLoading();
        return;
    }
    fillDocument();
    showState(m_list);
}

void PurchaseOrderDetailScreen::fillFooter()
{
    const QStringList actions = m_order ? purchaseOrderActions(*m_order) : QStringList();
    const std::pair<BarButton *, std::function<void()>> buttons[] = {{m_send, [this] { markOrdered(); }},
                                                                     {m_receive, [this] { receive(); }},
                                                                     {m_cancel, [this] { cancelOrder(); }},
                                                                     {m_invoice, [this] { editInvoice(); }}};
    const QString names[] = {QStringLiteral("order"), QStringLiteral("receive"), QStringLiteral("cancel"),
                             QStringLiteral("invoice")};
    for (int i = 0; i < 4; ++i) {
        const bool offered = actions.contains(names[i]);
        buttons[i].first->setVisible(offered);
        buttons[i].first->setOnTap(offered && !m_busy ? buttons[i].second : std::function<void()>());
    }
}

void PurchaseOrderDetailScreen::fillDocument()
{
    const PurchaseOrdersL &t = purchaseOrdersL();
    const PurchaseOrderDocument document = PurchaseOrderDocument::of(*m_order);
    QList<OfficeCell> header{{t.colItem, 5, Qt::AlignLeading}, {t.colQuantity, 3, Qt::AlignTrailing}};
    if (document.hasReceived)
        header.append({t.colReceived, 2, Qt::AlignTrailing});
    if (document.hasCost)
        header.append({{t.colPrice, 3, Qt::AlignTrailing}, {t.colAmount, 3, Qt::AlignTrailing}});
    QList<OfficeTableRow> rows;
    for (const PurchaseOrderDocument::Line &line : document.lines) {
        QList<OfficeCell> cells{{line.name, 5, Qt::AlignLeading}, {line.quantity, 3, Qt::AlignTrailing}};
        OfficeTableRowOptions options;
        options.colors[1] = palette::officeSecondary;
        if (document.hasReceived) {
            options.colors[int(cells.size())] = palette::success;
            cells.append({line.received, 2, Qt::AlignTrailing});
        }
        if (document.hasCost) {
            options.colors[int(cells.size())] = palette::officeSecondary;
            cells.append({{line.price, 3, Qt::AlignTrailing}, {line.amount, 3, Qt::AlignTrailing}});
        }
        if (!line.bestBefore.isEmpty())
            options.sub = stockExpiryL().bestBefore + u' ' + line.bestBefore;
        rows.append(officeTableRow(cells, options));
    }
    if (document.hasCost) {
        const int weights = 8 + (document.hasReceived ? 2 : 0) + 3;
        rows.append(
            officeTableRow({{t.total, weights, Qt::AlignLeading}, {document.total, 3, Qt::AlignTrailing}},
                           {.strong = true}));
    }
    m_head = headBlock(*m_order, m_list);
    m_panel = new OfficeListPanel(new OfficeTableRows(rows), officeTableHeader(header));
    m_panel->setObjectName(QStringLiteral("purchaseOrderLines"));
    m_list->setChildren({m_head, m_panel}, false);
}

void PurchaseOrderDetailScreen::leaveWithResult()
{
    if (Navigator *navigator = Navigator::of(this); navigator && navigator->isInTopRoute(this))
        navigator->popFromWith(this, *m_changed);
}

void PurchaseOrderDetailScreen::logOrder() const
{
    // What the page shows, for support logs and the end-to-end roads.
    if (!lcScreen().isInfoEnabled() || !m_order)
        return;
    const PurchaseOrdersL &t = purchaseOrdersL();
    QStringList lines;
    for (const PurchaseOrderDocument::Line &line : PurchaseOrderDocument::of(*m_order).lines)
        lines.append(line.name + QStringLiteral(" · ") + line.quantity + QStringLiteral(" · ") +
                     line.received);
    qCInfo(lcScreen).noquote() << "purchase order:" << PurchaseOrderStatus::of(*m_order, t).label << "|"
                               << lines.join(QStringLiteral(" | "));
}

QCoro::Task<bool> PurchaseOrderDetailScreen::send(QCoro::Task<Json> request)
{
    QPointer<PurchaseOrderDetailScreen> self(this);
    std::optional<QString> failure;
    try {
        co_await request;
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        failure = purchaseOrdersL().noConnection;
    }
    if (!self)
        co_return false;
    if (failure) {
        self->m_busy = false;
        self->fillFooter();
        showVelkToast(self, *failure, ToastKind::Error);
        co_return false;
    }
    *self->m_changed = true;
    co_return true;
}

QCoro::Task<> PurchaseOrderDetailScreen::settle()
{
    QPointer<PurchaseOrderDetailScreen> self(this);
    co_await load();
    if (!self)
        co_return;
    m_busy = false;
    fillFooter();
}

QCoro::Task<> PurchaseOrderDetailScreen::markOrdered()
{
    if (m_busy || !m_order)
        co_return;
    QPointer<PurchaseOrderDetailScreen> self(this);
    m_busy = true;
    fillFooter();
    const bool taken = co_await send(m_api.markPurchaseOrderOrdered(m_id, m_user.id));
    if (self && taken)
        co_await self->settle();
}

QCoro::Task<> PurchaseOrderDetailScreen::cancelOrder()
{
    if (m_busy || !m_order)
        co_return;
    QPointer<PurchaseOrderDetailScreen> self(this);
    const PurchaseOrdersL &t = purchaseOrdersL();
    ConfirmRequest question;
    question.title = t.cancelQuestion;
    question.message = t.cancelMessage;
    question.confirmLabel = t.cancelOrder;
    question.cancelLabel = t.cancel;
    question.danger = true;
    question.light = true;
    const bool confirmed = co_await confirmAction(this, std::move(question));
    if (!self || !confirmed || self->m_busy)
        co_return;
    m_busy = true;
    fillFooter();
    const bool taken = co_await send(m_api.cancelPurchaseOrder(m_id, m_user.id));
    if (self && taken)
        co_await self->settle();
}

QCoro::Task<bool> PurchaseOrderDetailScreen::sendInvoice(QDate date, QString number)
{
    m_busy = true;
    fillFooter();
    co_return co_await send(m_api.updatePurchaseOrderInvoice(m_id, date, number, m_user.id));
}

QCoro::Task<bool> PurchaseOrderDetailScreen::sendReceipt(PurchaseReceipt receipt)
{
    m_busy = true;
    fillFooter();
    co_return co_await send(m_api.receivePurchaseOrder(
        m_id, receipt.invoiceDate, receipt.invoiceNumber.trimmed(), receipt.linesJson(), m_user.id));
}

QCoro::Task<> PurchaseOrderDetailScreen::editInvoice()
{
    if (m_busy || !m_order)
        co_return;
    QPointer<PurchaseOrderDetailScreen> self(this);
    const QDate stored = QDate::fromString(memberText(*m_order, "invoiceDate").left(10), Qt::ISODate);
    const PurchaseInvoiceDialog::Send sendIt = [self](QDate date, QString number) -> QCoro::Task<bool> {
        if (!self)
            co_return false;
        co_return co_await self->sendInvoice(date, std::move(number));
    };
    const bool taken = co_await PurchaseInvoiceDialog::open(this, memberText(*m_order, "invoiceNumber"),
                                                            stored.isValid() ? stored : today(), sendIt);
    if (self && taken)
        co_await self->settle();
}

QCoro::Task<> PurchaseOrderDetailScreen::receive()
{
    if (m_busy || !m_order)
        co_return;
    QPointer<PurchaseOrderDetailScreen> self(this);
    const PurchaseReceiveDialog::Send sendIt = [self](PurchaseReceipt receipt) -> QCoro::Task<bool> {
        if (!self)
            co_return false;
        co_return co_await self->sendReceipt(std::move(receipt));
    };
    const bool taken =
        co_await PurchaseReceiveDialog::open(this, PurchaseReceipt::from(*m_order, today()), sendIt);
    if (self && taken)
        co_await self->settle();
}

} // namespace velk::office
