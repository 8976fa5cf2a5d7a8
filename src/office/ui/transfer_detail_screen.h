#pragma once

#include "office/ui/stock_document_page.h"

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::kit {
class BarButton;
} // namespace velk::kit

namespace velk::office {

// One transfer as a document, and where a transfer on its way is settled:
// the destination accepts it with what arrived, the source cancels it.
class TransferDetailScreen : public StockDocumentPage
{
    Q_OBJECT
public:
    TransferDetailScreen(ServiceClient api, RosterUser user, QString id, QWidget *parent = nullptr);

    // Pushes the page over `context`; true when the transfer was accepted or
    // cancelled there.
    static QCoro::Task<bool> open(QPointer<QWidget> context, ServiceClient api, RosterUser user, QString id);

    const std::optional<Json> &transfer() const { return loaded(); }
    BarButton *acceptButton() const { return m_accept; }
    BarButton *cancelButton() const { return m_cancel; }

    QCoro::Task<> accept();
    QCoro::Task<> cancelTransfer();

protected:
    QCoro::Task<Json> fetch() override;
    void fillFooter() override;
    void fillDocument() override;
    QString logLine() const override;

private:
    TransferDetailScreen(ServiceClient api, RosterUser user, QString id, BarButton *cancel, BarButton *accept,
                         QWidget *parent);

    QCoro::Task<bool> sendAcceptance(Json lines);

    BarButton *m_cancel = nullptr;
    BarButton *m_accept = nullptr;
};

} // namespace velk::office
