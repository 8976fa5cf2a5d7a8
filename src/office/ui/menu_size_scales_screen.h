#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/screen_namespaces.h"
#include "office/ui/editor_list_screen.h"

#include <QList>

namespace velk::office {

// The size scales that the location's dishes share, in the service's order:
// each with its sizes and how many dishes use it, under a caption that says
// what a scale is. A tap opens the scale's form, "Добавить" a blank one; the
// one POST creates or replaces.
class MenuSizeScalesScreen : public EditorListScreen
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "menu.manage";

    MenuSizeScalesScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);

    // The scales of the last load; empty before it.
    QList<Json> scales() const { return records(); }

protected:
    OfficeTableRow paintRow(const Json &row) const override;
};

} // namespace velk::office
