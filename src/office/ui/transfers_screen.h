#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/stock_requests.h"
#include "kit/office/office_records_page.h"
#include "kit/screen_namespaces.h"
#include "office/transfer_list.h"

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace velk::office {

// The transfers that concern this location, incoming and outgoing; those
// waiting to be accepted here come first and stand out. The way to a new
// transfer, when there is another location to send to.
class TransfersScreen : public OfficeRecordsPage
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "stock.manage";
    static constexpr int kNumberWidth = 56;

    // The new transfer page (true when one was sent) and a transfer's page
    // (true when it was accepted or cancelled there); tests stand in for them.
    using NewTransferOpener =
        std::function<QCoro::Task<bool>(QPointer<QWidget> context, QString hereName, Json locations)>;
    using DetailOpener = std::function<QCoro::Task<bool>(QPointer<QWidget> context, QString id)>;

    TransfersScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }
    const std::optional<TransferList> &list() const { return m_list; }
    const std::optional<QString> &errorText() const { return m_errorText; }

    void setNewTransferOpener(NewTransferOpener opener) { m_openNew = std::move(opener); }
    void setDetailOpener(DetailOpener opener) { m_openDetail = std::move(opener); }

    QCoro::Task<> load();
    // The new transfer page; after a transfer was sent, the reload is awaited.
    QCoro::Task<> create();
    QCoro::Task<> openTransfer(QString id);

protected:
    void fillRows() override;

private:
    void refresh();

    StockRequests m_api;
    RosterUser m_user;
    std::optional<TransferList> m_list;
    std::optional<QString> m_errorText;
    bool m_loading = false;
    quint64 m_generation = 0;
    NewTransferOpener m_openNew;
    DetailOpener m_openDetail;
};

} // namespace velk::office
