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

// One transfer as a document, and where a transfer on its way is settled:
// the destination accepts it with what arrived, the source cancels it. Each
// is one request and a reload; the page answers by its back button whether
// either was done, so the list reloads only then.
class TransferDetailScreen : public OfficeLoadPage
{
    Q_OBJECT
public:
    TransferDetailScreen(ServiceClient api, RosterUser user, QString id, QWidget *parent = nullptr);

    // Pushes the page over `context`; true when the transfer was accepted or
    // cancelled there and the page was left by its back button.
    static QCoro::Task<bool> open(QPointer<QWidget> context, ServiceClient api, RosterUser user, QString id);

    const std::optional<Json> &transfer() const { return m_transfer; }
    const std::optional<QString> &errorText() const { return m_errorText; }
    bool isBusy() const { return m_busy; }
    bool hasChanged() const { return m_changed; }
    OfficeLoadError *loadError() const { return m_error; }
    OfficeListBody *document() const { return m_list; }
    OfficeListPanel *linesPanel() const { return m_panel; }
    BarButton *acceptButton() const { return m_accept; }
    BarButton *cancelButton() const { return m_cancel; }

    QCoro::Task<> load();
    QCoro::Task<> accept();
    QCoro::Task<> cancelTransfer();

private:
    TransferDetailScreen(ServiceClient api, RosterUser user, QString id, BarButton *cancel, BarButton *accept,
                         QWidget *parent);

    void refresh();
    void fillDocument();
    void fillFooter();
    void leaveWithResult();
    void logTransfer() const;
    // Sends a step: busy meanwhile; the answer once the service took it (the
    // page then counts as changed), else none and the failure's toast.
    QCoro::Task<std::optional<Json>> send(QCoro::Task<Json> request);
    // The reload after a step the service took.
    QCoro::Task<> settle();
    QCoro::Task<bool> sendAcceptance(Json lines);

    StockRequests m_api;
    RosterUser m_user;
    QString m_id;
    std::optional<Json> m_transfer;
    std::optional<QString> m_errorText;
    bool m_busy = false;
    bool m_changed = false;
    quint64 m_generation = 0;

    OfficeLoadError *m_error = nullptr;
    OfficeListBody *m_list = nullptr;
    OfficeListPanel *m_panel = nullptr;
    BarButton *m_cancel = nullptr;
    BarButton *m_accept = nullptr;
};

} // namespace velk::office
