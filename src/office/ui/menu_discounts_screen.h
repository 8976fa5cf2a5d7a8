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

class EditorList;

// The location's discount presets: a list searched by name, and a form page
// that adds, changes or deletes one preset. Every change is written at once,
// then the till's snapshot is synced (not awaited) and the list loaded again.
class MenuDiscountsScreen : public OfficeRecordsPage
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "promotions.manage";

    MenuDiscountsScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent = nullptr);

    EditorList *list() const { return m_list; }
    // The preset rows of the last load; empty before it.
    QList<Json> presets() const;

    // The form for a new preset (none) or the preset at `index` of the list,
    // then the one write it asks for.
    QCoro::Task<> edit(std::optional<qsizetype> index);

protected:
    void fillRows() override;

private:
    void refresh();

    ServiceClient m_api;
    EditorList *m_list = nullptr;
    QString m_loggedRows;
};

} // namespace velk::office
