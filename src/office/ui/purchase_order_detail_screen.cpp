/*
 * Shows one purchase order as a page: a head block, a table of its lines and a footer with up to
 * four actions. The order comes through fetch(), and fillDocument(), fillFooter() and logLine()
 * all read it from order(). Marking as ordered and cancelling go through step(), the latter with a
 * question first. Receiving and editing the invoice open a dialog that sends through this page by
 * sendReceipt() or sendInvoice(), and the page calls settle() once the dialog has closed with
 * success. Since the page can go away during a wait, those two hold a guarded pointer to it.
 */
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

// QRgb is 0xAARRGGBB, so the leading FF means opaque. The alpha byte is needed because
// QColor::fromRgba() reads it, and without it the colour would be fully transparent.
constexpr QRgb kReceiveBlue = 0xFF0A84FF;
constexpr QRgb kCancelRed = 0xFFFF453A;

BarButton *footerButton(QChar icon, const QString &label, const char *name, std::optional<QColor> colour)
{
    auto *button = new BarButton(icon, label, {.light = true, .colour = colour});
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// The day is taken in local time: 22:30 UTC is already the next day at UTC+3.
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
    // A missing supplier becomes an empty object, so the name lookup below still gets an object to
    // read.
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
    // Each step pairs a caption with the order's key for its time. A step whose date formats to
    // nothing gets no line, so an order with createdAt and orderedAt but no receivedAt shows two
    // lines.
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

// The buttons are made before the page exists and have no parent yet. They carry no tap handler
// either; fillFooter() sets that.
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

// Delegates so that the buttons are made once and the same four pointers reach both the base
// page's footer and this class's members.
PurchaseOrderDetailScreen::PurchaseOrderDetailScreen(ServiceClient api, RosterUser user, QString id,
                                                     QWidget *parent)
    : PurchaseOrderDetailScreen(std::move(api), std::move(user), std::move(id), footerButtons(), parent)
{}

PurchaseOrderDetailScreen::PurchaseOrderDetailScreen(ServiceClient api, RosterUser user, QString id,
                                                     FooterButtons footer, QWidget *parent)
    : StockDocumentPage(std::move(api), std::move(user), std::move(id),
                        {.prefix = QStringLiteral("purchaseOrder"),
                         .title = purchaseOrdersL().detailTitle,
                         .noConnection = purchaseOrdersL().noConnection,
                         .footer = {footer.send, footer.receive, footer.cancel, footer.invoice}},
                        parent)
    , m_send(footer.send)
    , m_receive(footer.receive)
    , m_cancel(footer.cancel)
    , m_invoice(footer.invoice)
{
    // Must come after the button members are set. With no order loaded the action list is empty,
    // so all four buttons start hidden.
    fillFooter();
    showLoading();
}

QCoro::Task<bool> PurchaseOrderDetailScreen::open(QPointer<QWidget> context, ServiceClient api,
                                                  RosterUser user, QString id)
{
    auto *page = new PurchaseOrderDetailScreen(std::move(api), std::move(user), std::move(id));
    co_return co_await push(std::move(context), page);
}

QCoro::Task<Json> PurchaseOrderDetailScreen::fetch()
{
    return api().purchaseOrderDetail(id(), user().id);
}

// Visibility follows the order's actions, while the tap also needs the page to be idle: during a
// request an offered button stays in place but does nothing. Both are fixed when this runs, so it
// has to run again after the order or the busy state changes.
void PurchaseOrderDetailScreen::fillFooter()
{
    const QStringList actions = order() ? purchaseOrderActions(*order()) : QStringList();
    // The returned tasks are dropped on purpose: a QCoro task starts at once and runs on without
    // its handle.
    const std::pair<BarButton *, std::function<void()>> buttons[] = {{m_send, [this] { markOrdered(); }},
                                                                     {m_receive, [this] { receive(); }},
                                                                     {m_cancel, [this] { cancelOrder(); }},
                                                                     {m_invoice, [this] { editInvoice(); }}};
    // Matched to the buttons above by position, so both arrays must keep the same order and
    // length. The action word for the send button is "order".
    const QString names[] = {QStringLiteral("order"), QStringLiteral("receive"), QStringLiteral("cancel"),
                             QStringLiteral("invoice")};
    for (int i = 0; i < 4; ++i) {
        const bool offered = actions.contains(names[i]);
        buttons[i].first->setVisible(offered);
        buttons[i].first->setOnTap(offered && !isBusy() ? buttons[i].second : std::function<void()>());
    }
}

// Needs a loaded order, as it dereferences order() unchecked. Header, rows and total line are
// built apart but must agree on which columns exist and on their weights, or the columns stop
// lining up.
void PurchaseOrderDetailScreen::fillDocument()
{
    const PurchaseOrdersL &t = purchaseOrdersL();
    const PurchaseOrderDocument document = PurchaseOrderDocument::of(*order());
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
            // Colours are keyed by cell position, so the size is read before the append: it is the
            // index the new cell will get, here 2.
            options.colors[int(cells.size())] = palette::success;
            cells.append({line.received, 2, Qt::AlignTrailing});
        }
        if (document.hasCost) {
            // The same trick for the price, which lands at 3 with a received column and at 2
            // without. The amount after it gets no colour of its own.
            options.colors[int(cells.size())] = palette::officeSecondary;
            cells.append({{line.price, 3, Qt::AlignTrailing}, {line.amount, 3, Qt::AlignTrailing}});
        }
        if (!line.bestBefore.isEmpty())
            options.sub = stockExpiryL().bestBefore + u' ' + line.bestBefore;
        rows.append(officeTableRow(cells, options));
    }
    if (document.hasCost) {
        // The caption takes the weight of all columns before the amount, so the total stands under
        // the amounts. With a received column that is 5 + 3 + 2 + 3 = 13, plus 3 for the total, 16
        // like each row above; without it 11 + 3 = 14.
        const int weights = 8 + (document.hasReceived ? 2 : 0) + 3;
        rows.append(
            officeTableRow({{t.total, weights, Qt::AlignLeading}, {document.total, 3, Qt::AlignTrailing}},
                           {.strong = true}));
    }
    // The local variable hides the method of the same name, hence this->.
    m_head = headBlock(*order(), this->document());
    auto *panel = new OfficeListPanel(new OfficeTableRows(rows), officeTableHeader(header));
    panel->setObjectName(QStringLiteral("purchaseOrderLines"));
    setParts(m_head, panel);
}

// Needs a loaded order. Gives the status and then the lines, such as "purchase order: Received |
// Flour · 5 kg · 4 kg", with the ordered quantity before the received one.
QString PurchaseOrderDetailScreen::logLine() const
{
    QStringList lines;
    for (const PurchaseOrderDocument::Line &line : PurchaseOrderDocument::of(*order()).lines)
        lines.append(line.name + QStringLiteral(" · ") + line.quantity + QStringLiteral(" · ") +
                     line.received);
    return QStringLiteral("purchase order: ") + PurchaseOrderStatus::of(*order(), purchaseOrdersL()).label +
           QStringLiteral(" | ") + lines.join(QStringLiteral(" | "));
}

// Passes no question, unlike cancelOrder(). The request is a function, so the service call is made
// only when step() invokes it, and as a local it lives in this coroutine until step() is done.
QCoro::Task<> PurchaseOrderDetailScreen::markOrdered()
{
    const std::function<QCoro::Task<Json>()> request = [this] {
        return api().markPurchaseOrderOrdered(id(), user().id);
    };
    co_await step(request, std::nullopt);
}

// The request only describes the call; the question travels with it to step(), so the service is
// not called from here directly.
QCoro::Task<> PurchaseOrderDetailScreen::cancelOrder()
{
    const PurchaseOrdersL &t = purchaseOrdersL();
    ConfirmRequest question;
    question.title = t.cancelQuestion;
    question.message = t.cancelMessage;
    question.confirmLabel = t.cancelOrder;
    question.cancelLabel = t.cancel;
    question.danger = true;
    question.light = true;
    const std::function<QCoro::Task<Json>()> request = [this] {
        return api().cancelPurchaseOrder(id(), user().id);
    };
    std::optional<ConfirmRequest> asked = std::move(question);
    co_await step(request, std::move(asked));
}

// True means the service gave an answer. The page is not settled here, because the dialog that
// called this is still open; editInvoice() does it afterwards.
QCoro::Task<bool> PurchaseOrderDetailScreen::sendInvoice(QDate date, QString number)
{
    const std::optional<Json> answer =
        co_await begin(api().updatePurchaseOrderInvoice(id(), date, std::move(number), user().id));
    co_return answer.has_value();
}

// Works like sendInvoice(), except that the number is trimmed here, whereas the invoice dialog
// trims its own before sending.
QCoro::Task<bool> PurchaseOrderDetailScreen::sendReceipt(PurchaseReceipt receipt)
{
    const std::optional<Json> answer = co_await begin(api().receivePurchaseOrder(
        id(), receipt.invoiceDate, receipt.invoiceNumber.trimmed(), receipt.linesJson(), user().id));
    co_return answer.has_value();
}

// Does nothing while a request runs or before the order is loaded.
QCoro::Task<> PurchaseOrderDetailScreen::editInvoice()
{
    if (isBusy() || !order())
        co_return;
    QPointer<PurchaseOrderDetailScreen> self(this);
    // Only the first ten characters are parsed, so 2030-01-15T08:00:00Z gives 2030-01-15 with no
    // time zone shift. A missing or unreadable date fails to parse and the dialog opens with today
    // instead.
    const QDate stored = QDate::fromString(memberText(*order(), "invoiceDate").left(10), Qt::ISODate);
    // The dialog may send after this page is gone; the callback then reports failure instead of
    // reaching into a deleted page.
    const PurchaseInvoiceDialog::Send sendIt = [self](QDate date, QString number) -> QCoro::Task<bool> {
        if (!self)
            co_return false;
        co_return co_await self->sendInvoice(date, std::move(number));
    };
    const bool taken = co_await PurchaseInvoiceDialog::open(this, memberText(*order(), "invoiceNumber"),
                                                            stored.isValid() ? stored : today(), sendIt);
    // The page may have been deleted while the dialog was open, so self is tested before any
    // member is used.
    if (self && taken)
        co_await self->settle();
}

// Follows the same path as editInvoice(), with a receipt prepared from the order and today's date
// as the dialog's starting values.
QCoro::Task<> PurchaseOrderDetailScreen::receive()
{
    if (isBusy() || !order())
        co_return;
    QPointer<PurchaseOrderDetailScreen> self(this);
    const PurchaseReceiveDialog::Send sendIt = [self](PurchaseReceipt receipt) -> QCoro::Task<bool> {
        if (!self)
            co_return false;
        co_return co_await self->sendReceipt(std::move(receipt));
    };
    const bool taken =
        co_await PurchaseReceiveDialog::open(this, PurchaseReceipt::from(*order(), today()), sendIt);
    if (self && taken)
        co_await self->settle();
}

} // namespace velk::office
