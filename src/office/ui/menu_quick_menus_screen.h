#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_records_page.h"
#include "kit/screen_namespaces.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::office {

class QuickMenuRunner;

// The till's quick menus: named tabs beside the categories, each a hand-
// picked set of products. A set is added or renamed here; every change is
// sent at once and the till's sync started.
class MenuQuickMenusScreen : public OfficeRecordsPage
{
    Q_OBJECT
public:
    MenuQuickMenusScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);

    QuickMenuRunner *runner() const { return m_runner; }

    // The name dialog for a new set (none) or the set at `index`, then the
    // one request it asks for.
    QCoro::Task<> addOrRename(std::optional<qsizetype> index);

protected:
    void fillRows() override;

private:
    void refresh();

    QuickMenuRunner *m_runner = nullptr;
    QString m_loggedRows;
};

} // namespace velk::office
