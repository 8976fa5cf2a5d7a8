#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/stock_requests.h"
#include "kit/office/office_load_page.h"
#include "kit/screen_namespaces.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;

namespace velk::kit {
class BarButton;
class OfficeListBody;
class OfficeLoadError;
class OfficeTableRows;
} // namespace velk::kit

namespace velk::office {

// The location's suppliers: a searchable list and one dialog that creates,
// edits and deletes a supplier. Every change is one request and a fresh load.
class SuppliersScreen : public OfficeLoadPage
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "suppliers.manage";

    SuppliersScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent = nullptr);

    // What the page shows (showing()): "error", "loading", "empty" or "list".
    kit::OfficeLoadError *loadError() const { return m_error; }
    QLabel *emptyLabel() const { return m_empty; }
    kit::OfficeListBody *listBody() const { return m_list; }
    kit::OfficeTableRows *rows() const { return m_rows; }
    kit::BarButton *addButton() const { return m_add; }
    bool isBusy() const { return m_busy; }

    QCoro::Task<> load();
    // The dialog for a new supplier (none) or the one at `index` of the list,
    // then the one request it asks for.
    QCoro::Task<> openForm(std::optional<qsizetype> index);

private:
    SuppliersScreen(ServiceClient api, RosterUser user, QString title, kit::BarButton *add, QWidget *parent);
    void refresh();
    void fillRows();
    void setBusy(bool busy);

    StockRequests m_api;
    RosterUser m_user;
    std::optional<Json> m_suppliers;
    std::optional<QString> m_errorText;
    bool m_busy = false;
    QString m_query;
    quint64 m_generation = 0;

    kit::OfficeLoadError *m_error = nullptr;
    QLabel *m_empty = nullptr;
    kit::OfficeListBody *m_list = nullptr;
    kit::OfficeTableRows *m_rows = nullptr;
    kit::BarButton *m_add = nullptr;
};

} // namespace velk::office
