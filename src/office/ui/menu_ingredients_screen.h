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

// The location's ingredients, or its semi-finished products: one resource
// holds both kinds and each screen lists its own. A form page adds,
// changes or deletes one item; changes reach the till with its next
// periodic sync: nothing is synced from here.
class MenuIngredientsScreen : public OfficeRecordsPage
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "menu.manage";

    // `prepared`: the semi-finished products; `label`: the kind's caption.
    MenuIngredientsScreen(ServiceClient api, RosterUser user, bool prepared, QString label,
                          QWidget *parent = nullptr);

    EditorList *list() const { return m_list; }
    // Every loaded item, both kinds; empty before the first load.
    QList<Json> items() const;
    // The items of this screen's kind, in the service's order.
    QList<Json> shownItems() const;

    // The form for a new item (none) or the shown item at `index`, then the
    // one write it asks for.
    QCoro::Task<> edit(std::optional<qsizetype> index);

protected:
    void fillRows() override;

private:
    void refresh();

    ServiceClient m_api;
    bool m_prepared;
    QString m_label;
    EditorList *m_list = nullptr;
    QString m_loggedRows;
};

} // namespace velk::office
