#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_records_page.h"
#include "kit/screen_namespaces.h"

#include <QList>
#include <QString>

namespace velk::office {

class EditorList;

// The till's automatic and suggested offers of the location, in the
// service's order: each with its kind, an inactive one in grey.
class MenuPromotionsScreen : public OfficeRecordsPage
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "promotions.manage";

    MenuPromotionsScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent = nullptr);

    EditorList *list() const { return m_list; }
    // The promotion rows of the last load; empty before it.
    QList<Json> promotions() const;

protected:
    void fillRows() override;

private:
    void refresh();

    EditorList *m_list = nullptr;
};

} // namespace velk::office
