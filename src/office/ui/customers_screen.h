#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/table_requests.h"
#include "kit/office/office_records_page.h"
#include "kit/screen_namespaces.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace velk::office {

class CachedListLoad;

// The organisation's guests with what they ordered and their bonus, searched
// by phone or name as typed; a form adds a guest or renames one. The last
// list this user saw at this location stays on the device, so the page shows
// it at once, also without the service, and replaces it with the service's.
class CustomersScreen : public OfficeRecordsPage
{
    Q_OBJECT
public:
    CustomersScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);

    bool isBusy() const { return m_busy; }
    QString currency() const { return m_currency; }
    const CachedListLoad &list() const { return *m_list; }

    QCoro::Task<> load();
    // The form for a new guest (none) or the one at `index` of the list, then
    // the save it asks for.
    QCoro::Task<> openForm(std::optional<qsizetype> index);

    // Whether a row passes the search: its phone holds the query as typed,
    // or its name holds it in any case.
    static bool matches(const Json &row, const QString &query);

protected:
    void fillRows() override;

private:
    QString listName() const;
    void buildRows(const QList<Json> &guests);
    QCoro::Task<> loadAfterSave();
    void refresh();
    void setBusy(bool busy);

    TableRequests m_api;
    RosterUser m_user;
    CachedListLoad *m_list = nullptr;
    QString m_currency;
    bool m_busy = false;
    // What the rows were made from: the list and the currency change it.
    quint64 m_version = 0;
    quint64 m_builtVersion = ~quint64(0);
    // The guests' names in lower case for the search, and of which list.
    std::vector<QString> m_lowerNames;
    quint64 m_lowerNamesVersion = ~quint64(0);
};

} // namespace velk::office
