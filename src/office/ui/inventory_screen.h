#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/stock_requests.h"
#include "kit/office/office_records_page.h"
#include "kit/screen_namespaces.h"
#include "office/editor_list.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace velk::office {

// The location's stock counts, which one is still open, and the way into a
// count's sheet. Starting and continuing are one request: the service
// answers with the open count when there is one.
class InventoryScreen : public OfficeRecordsPage
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "stock.manage";

    // Shows the sheet of a count and finishes when it is closed.
    using SheetOpener = std::function<QCoro::Task<>(InventoryScreen *page, QString id)>;

    InventoryScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent = nullptr);

    bool isBusy() const { return m_list->isBusy() || m_starting; }
    const std::optional<Json> &counts() const { return m_list->answer(); }
    bool hasOpen() const;

    void setSheetOpener(SheetOpener opener) { m_openSheet = std::move(opener); }

    QCoro::Task<> load() { return m_list->load(); }
    // Starts a count or continues the open one, then shows its sheet.
    QCoro::Task<> startOrResume();
    // A completed count's sheet, by its id.
    QCoro::Task<> openCount(QString id);

protected:
    void fillRows() override;

private:
    void refresh();
    void logCounts() const;

    StockRequests m_api;
    RosterUser m_user;
    EditorList *m_list = nullptr;
    bool m_starting = false;
    SheetOpener m_openSheet;
};

} // namespace velk::office
