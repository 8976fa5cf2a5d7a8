#pragma once

#include "kit/screen_namespaces.h"
#include "office/ui/submit_dialog.h"

#include <QDate>

#include <functional>

namespace velk::office {

class InvoiceFields;

// Corrects a received order's supplier invoice. The dialog sends it itself
// and stays open, number and day kept, until the service has taken it.
class PurchaseInvoiceDialog : public SubmitDialog
{
    Q_OBJECT
public:
    // Sends the day and the trimmed number; true once the service took them.
    using Send = std::function<QCoro::Task<bool>(QDate, QString)>;

    PurchaseInvoiceDialog(const QString &number, QDate date, Send send, QWidget *parent = nullptr);

    static QCoro::Task<bool> open(QWidget *context, QString number, QDate date, Send send);

    InvoiceFields *invoiceFields() const { return m_invoice; }

protected:
    bool check() override { return true; }
    QCoro::Task<bool> submit() override;
    QString snapshot() const override;

private:
    Send m_send;
    InvoiceFields *m_invoice = nullptr;
};

} // namespace velk::office
