#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_load_page.h"
#include "kit/screen_namespaces.h"
#include "till/receipts/shift_receipts.h"
#include "till/returns/refund_plan.h"

#include <memory>

#include <qcoro/qcorotask.h>

class QAbstractButton;
class QListView;

namespace velk::kit {
class OfficeLoadError;
} // namespace velk::kit

namespace velk::till {
class ReceiptRowList;
} // namespace velk::till

namespace velk::till {

// The paid receipts of the open cash shift, or of an earlier one picked from
// the shift history, newest first. The last list the store holds shows at
// once and without the service; the service's follows.
class ReceiptsScreen : public OfficeLoadPage
{
    Q_OBJECT
public:
    ReceiptsScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);
    ~ReceiptsScreen() override;

    // The rows of the shown shift: the cached ones at once, then the
    // service's. A load that another overtook changes nothing when it ends.
    QCoro::Task<> load();
    // The shift history in a modal; a shift tapped there is shown instead.
    QCoro::Task<> pickOtherShift();
    // The receipt's copy from the service's data (else the cached copy with
    // the row's total), in a modal that prints it or starts its refund.
    // Without the service and without a copy: the refund at once where the
    // location works offline. A row without a text id opens nothing.
    QCoro::Task<> open(Json row);
    // The refund of the row's order, at most the data's `total`: amount,
    // method, reason and a question, then the service, or the outbox with
    // the same clientUuid when the service gave no answer and the location
    // works offline.
    QCoro::Task<> refund(Json row, Json data);
    // The footer's back: to the open shift while another is shown, else
    // the screen closes.
    void back();

    const ShiftReceipts &state() const { return m_state; }
    ReceiptRowList *rowList() const { return m_rows; }
    QListView *listView() const { return m_list; }
    // What the page shows (showing()): "error", "message", "loading" or "list".
    // The failure with its retry, and the message without one (no shift, no
    // receipts).
    kit::OfficeLoadError *failurePanel() const { return m_failure; }
    kit::OfficeLoadError *messagePanel() const { return m_message; }
    QAbstractButton *historyButton() const { return m_history; }

private:
    ReceiptsScreen(ServiceClient api, RosterUser user, QAbstractButton *history, QWidget *parent);
    void refresh();
    void retranslate();
    void openRow(int row);
    void showNotice(kit::OfficeLoadError *&panel, bool retry, QChar glyph, QRgb colour, const QString &text);
    QString currency() const;
    static bool canQueue();
    void toast(const QString &text, bool error);

    ServiceClient m_api;
    RosterUser m_user;
    ShiftReceipts m_state;
    // Shared with a refund being sent, which ends with it even after the
    // screen closed.
    std::shared_ptr<RefundPlan> m_refunds = std::make_shared<RefundPlan>();
    ReceiptRowList *m_rows = nullptr;
    QAbstractButton *m_history = nullptr;
    kit::OfficeLoadError *m_failure = nullptr;
    kit::OfficeLoadError *m_message = nullptr;
    QListView *m_list = nullptr;
    // The shift whose rows the list holds.
    std::optional<QString> m_listShift;
};

} // namespace velk::till
