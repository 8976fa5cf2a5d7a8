#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/stock_requests.h"
#include "kit/office/office_records_page.h"
#include "kit/screen_namespaces.h"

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

    bool isBusy() const { return m_loading || m_starting; }
    const std::optional<Json> &counts() const { return m_counts; }
    bool hasOpen() const;

    void setSheetOpener(SheetOpener opener) { m_openSheet = std::move(opener); }

    QCoro::Task<> load();
    // Starts a count or continues the open one, then shows its sheet.
    QCoro::Task<> startOrResume();
    // A completed count's sheet, by its id.
    QCoro::Task<> openCount(QString id);

protected:
    void fillRows() override;

private:
    void refresh();

    StockRequests m_api;
    RosterUser m_user;
    std::optional<Json> m_counts;
    std::optional<QString> m_errorText;
    bool m_loading = false;
    bool m_starting = false;
    quint64 m_generation = 0;
    SheetOpener m_openSheet;
};

} // namespace velk::office
