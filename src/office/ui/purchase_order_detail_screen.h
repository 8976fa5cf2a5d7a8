#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/stock_requests.h"
#include "kit/office/office_load_page.h"
#include "kit/screen_namespaces.h"

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace velk::kit {
class BarButton;
class OfficeListBody;
class OfficeListPanel;
class OfficeLoadError;
} // namespace velk::kit

namespace velk::office {

struct PurchaseReceipt;

// One purchase order as a document, with the steps its status allows in the
// footer. The page never changes the status itself: each step is one request
// and a reload of what the service made of it. It closes with whether any
// step was taken, so the list reloads only then.
class PurchaseOrderDetailScreen : public OfficeLoadPage
{
    Q_OBJECT
public:
    static constexpr int kWidth = 1200;

    PurchaseOrderDetailScreen(ServiceClient api, RosterUser user, QString id, QWidget *parent = nullptr);

    // Pushes the page over `context`; true when a step was taken there.
    static QCoro::Task<bool> open(QPointer<QWidget> context, ServiceClient api, RosterUser user, QString id);

    const std::optional<Json> &order() const { return m_order; }
    const std::optional<QString> &errorText() const { return m_errorText; }
    bool isBusy() const { return m_busy; }
    bool hasChanged() const { return *m_changed; }
    OfficeLoadError *loadError() const { return m_error; }
    OfficeListBody *document() const { return m_list; }
    // The document's lines, once loaded.
    OfficeListPanel *linesPanel() const { return m_panel; }
    QWidget *head() const { return m_head; }
    BarButton *sendButton() const { return m_send; }
    BarButton *receiveButton() const { return m_receive; }
    BarButton *cancelButton() const { return m_cancel; }
    BarButton *invoiceButton() const { return m_invoice; }

    QCoro::Task<> load();
    QCoro::Task<> markOrdered();
    QCoro::Task<> cancelOrder();
    QCoro::Task<> editInvoice();
    QCoro::Task<> receive();

private:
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

    void refresh();
    void fillDocument();
    void fillFooter();
    void leaveWithResult();
    void logOrder() const;
    // Sends a step: busy meanwhile; true once the service took it (the page
    // then counts as changed), else the failure's toast.
    QCoro::Task<bool> send(QCoro::Task<Json> request);
    // The reload after a step the service took.
    QCoro::Task<> settle();
    QCoro::Task<bool> sendReceipt(PurchaseReceipt receipt);
    QCoro::Task<bool> sendInvoice(QDate date, QString number);

    StockRequests m_api;
    RosterUser m_user;
    QString m_id;
    std::optional<Json> m_order;
    std::optional<QString> m_errorText;
    bool m_busy = false;
    bool m_loading = false;
    // Shared with open(), which answers with it however the page is left.
    std::shared_ptr<bool> m_changed = std::make_shared<bool>(false);
    quint64 m_generation = 0;

    OfficeLoadError *m_error = nullptr;
    OfficeListBody *m_list = nullptr;
    OfficeListPanel *m_panel = nullptr;
    QWidget *m_head = nullptr;
    BarButton *m_send = nullptr;
    BarButton *m_receive = nullptr;
    BarButton *m_cancel = nullptr;
    BarButton *m_invoice = nullptr;
};

} // namespace velk::office
