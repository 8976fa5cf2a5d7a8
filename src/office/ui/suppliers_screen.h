#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/stock_requests.h"
#include "kit/office/office_records_page.h"
#include "kit/screen_namespaces.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::office {

// The location's suppliers: a searchable list and one dialog that creates,
// edits and deletes a supplier. Every change is one request and a fresh load.
class SuppliersScreen : public OfficeRecordsPage
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "suppliers.manage";

    SuppliersScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent = nullptr);

    bool isBusy() const { return m_busy; }

    QCoro::Task<> load();
    // The dialog for a new supplier (none) or the one at `index` of the list,
    // then the one request it asks for.
    QCoro::Task<> openForm(std::optional<qsizetype> index);

protected:
    void fillRows() override;

private:
    void refresh();
    void setBusy(bool busy);

    StockRequests m_api;
    RosterUser m_user;
    std::optional<Json> m_suppliers;
    std::optional<QString> m_errorText;
    bool m_busy = false;
    quint64 m_generation = 0;
};

} // namespace velk::office
