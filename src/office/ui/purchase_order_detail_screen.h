/*
 * Declares a stock document page for one purchase order, which plugs into its base class through
 * overrides for fetching, footer, document body and log line. open() pushes the page and reports
 * whether a step was taken, and the public coroutines are those steps. The order itself is kept by
 * the base and read through loaded().
 */
#pragma once

#include "office/ui/stock_document_page.h"

#include <QDate>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::kit {
class BarButton;
} // namespace velk::kit

namespace velk::office {

struct PurchaseReceipt;

// One purchase order as a document, with the steps its status allows in the
// footer.
class PurchaseOrderDetailScreen : public StockDocumentPage
{
    Q_OBJECT
public:
    static constexpr int kWidth = 1200;

    PurchaseOrderDetailScreen(ServiceClient api, RosterUser user, QString id, QWidget *parent = nullptr);

    // Pushes the page over `context`; true when a step was taken there.
    static QCoro::Task<bool> open(QPointer<QWidget> context, ServiceClient api, RosterUser user, QString id);

    // The reference belongs to the page, so copy the order before an await that the page may not
    // outlive.
    const std::optional<Json> &order() const { return loaded(); }
    QWidget *head() const { return m_head; }
    BarButton *sendButton() const { return m_send; }
    BarButton *receiveButton() const { return m_receive; }
    BarButton *cancelButton() const { return m_cancel; }
    BarButton *invoiceButton() const { return m_invoice; }

    QCoro::Task<> markOrdered();
    QCoro::Task<> cancelOrder();
    QCoro::Task<> editInvoice();
    QCoro::Task<> receive();

protected:
    QCoro::Task<Json> fetch() override;
    void fillFooter() override;
    void fillDocument() override;
    QString logLine() const override;

private:
    // Being static, footerButtons() can run before a page exists. The private constructor takes
    // the finished set as an argument, so the buttons are already at hand in its initialiser list.
    struct FooterButtons
    {
        BarButton *send;
        BarButton *receive;
        BarButton *cancel;
        BarButton *invoice;
    };
    static FooterButtons footerButtons();
    PurchaseOrderDetailScreen(ServiceClient api, RosterUser user, QString id, FooterButtons footer,
                              QWidget *parent);

    QCoro::Task<bool> sendReceipt(PurchaseReceipt receipt);
    QCoro::Task<bool> sendInvoice(QDate date, QString number);

    QWidget *m_head = nullptr;
    BarButton *m_send = nullptr;
    BarButton *m_receive = nullptr;
    BarButton *m_cancel = nullptr;
    BarButton *m_invoice = nullptr;
};

} // namespace velk::office
