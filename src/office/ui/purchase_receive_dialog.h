#pragma once

#include "kit/screen_namespaces.h"
#include "office/purchase_receipt.h"
#include "office/ui/submit_dialog.h"

#include <QList>

#include <functional>

class QLabel;
class QLineEdit;

namespace velk::office {

class ExpiryDateField;
class InvoiceFields;

// Receiving a delivery: per order line the quantity that came, its unit
// cost and its best-before day, and the supplier's invoice. The dialog sends
// the receipt itself and stays open, every value kept, until the service has
// taken it.
class PurchaseReceiveDialog : public SubmitDialog
{
    Q_OBJECT
public:
    static constexpr int kColumnsWidth = 460;
    // Sends the receipt; true once the service took it.
    using Send = std::function<QCoro::Task<bool>(PurchaseReceipt)>;

    PurchaseReceiveDialog(PurchaseReceipt receipt, Send send, QWidget *parent = nullptr);

    // Opens the dialog over `context`; true once the receipt was taken.
    static QCoro::Task<bool> open(QWidget *context, PurchaseReceipt receipt, Send send);

    // The receipt as typed.
    PurchaseReceipt receipt() const;
    InvoiceFields *invoiceFields() const { return m_invoice; }
    QLineEdit *quantityEdit(qsizetype line) const { return m_quantities.value(line); }
    QLineEdit *costEdit(qsizetype line) const { return m_costs.value(line); }
    ExpiryDateField *expiryField(qsizetype line) const { return m_expiries.value(line); }
    // Shown once a save found a wrong line, until the dialog closes.
    QLabel *errorLabel() const { return m_error; }

protected:
    bool check() override;
    QCoro::Task<bool> submit() override;
    QString snapshot() const override;

private:
    PurchaseReceipt m_receipt; // the lines as the order gave them
    Send m_send;
    InvoiceFields *m_invoice = nullptr;
    QList<QLineEdit *> m_quantities;
    QList<QLineEdit *> m_costs;
    QList<ExpiryDateField *> m_expiries;
    QLabel *m_error = nullptr;
};

} // namespace velk::office
