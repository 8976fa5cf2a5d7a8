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

// The location's modifier groups: a list searched by group and option
// names, and a form page that adds, changes or deletes one group. A load
// reads the groups, then the size scales and the stock items an option can
// write off; only the groups can fail it. Changes reach the till with its
// next periodic sync: nothing is synced from here.
class MenuModifiersScreen : public OfficeRecordsPage
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "menu.manage";

    MenuModifiersScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent = nullptr);

    EditorList *list() const { return m_list; }
    // What the last applied load read; empty before it.
    QList<Json> groups() const;
    QList<Json> sizeScales() const;
    QList<Json> components() const;

    // The form for a new group (none) or the group at `index` of the list,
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
