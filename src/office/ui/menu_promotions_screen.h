#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/screen_namespaces.h"
#include "office/ui/editor_list_screen.h"

#include <QList>
#include <QString>

namespace velk::office {

// The till's automatic and suggested offers of the location, in the
// service's order: each with its kind, an inactive one in grey. A tap opens
// the promotion's form, "Добавить" a blank one; the one POST creates or
// replaces and answers the saved promotion.
class MenuPromotionsScreen : public EditorListScreen
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "promotions.manage";

    MenuPromotionsScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent = nullptr);

    // The promotion rows of the last load; empty before it.
    QList<Json> promotions() const { return records(); }

protected:
    OfficeTableRow paintRow(const Json &row) const override;
};

} // namespace velk::office
