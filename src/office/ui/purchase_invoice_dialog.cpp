/*
 * Lets the user correct an invoice's number and day, and hands both to a Send callback given by
 * the opener. open() shows the dialog and waits for its result, while submit() makes the call.
 */
#include "office/ui/purchase_invoice_dialog.h"

#include "i18n/purchase_orders_l.h"
#include "kit/office_dialog.h"
#include "office/stock_captions.h"
#include "office/ui/invoice_fields.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace velk::office {

PurchaseInvoiceDialog::PurchaseInvoiceDialog(const QString &number, QDate date, Send send, QWidget *parent)
    : SubmitDialog(purchaseOrdersL().cancel, purchaseOrdersL().save, parent)
    , m_send(std::move(send))
{
    setObjectName(QStringLiteral("purchaseInvoiceDialog"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    m_invoice = new InvoiceFields(number, date, content);
    column->addWidget(m_invoice);
    setContent(content);
}

// The copy also keeps the callback's captures alive while its coroutine is suspended. Day and
// number are read before the call starts, so nothing here touches the dialog after the wait.
QCoro::Task<bool> PurchaseInvoiceDialog::submit()
{
    // A copy: the dialog may be gone before the request ends.
    const Send send = m_send;
    co_return co_await send(m_invoice->date(), m_invoice->numberEdit()->text().trimmed());
}

// The number is trimmed as in submit(), so an added trailing space leaves the snapshot unchanged.
QString PurchaseInvoiceDialog::snapshot() const
{
    return m_invoice->numberEdit()->text().trimmed() + u'\n' + dayKey(m_invoice->date());
}

QCoro::Task<bool> PurchaseInvoiceDialog::open(QWidget *context, QString number, QDate date, Send send)
{
    const ModalBuilder builder = [number, date, send](QWidget *modal) -> QWidget * {
        return SubmitDialog::guarded(new PurchaseInvoiceDialog(number, date, send), modal);
    };
    OfficeDialogOptions options;
    options.maxWidth = 520;
    const std::optional<bool> taken =
        co_await showOfficeDialog<bool>(context, builder, purchaseOrdersL().editInvoice, options);
    // A dialog closed without a result counts as not taken.
    co_return taken.value_or(false);
}

} // namespace velk::office
