#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/screen_namespaces.h"
#include "office/ui/editor_list_screen.h"

#include <QList>
#include <QString>

namespace velk::office {

// The location's price lists in the service's order: each with how many
// products it prices and when and where it applies, an inactive one in
// grey. A tap opens the list's form, "Добавить" a blank one; the one POST
// creates or replaces.
class MenuPriceListsScreen : public EditorListScreen
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "pricing.manage";

    MenuPriceListsScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent = nullptr);

    // The price lists of the last load; empty before it.
    QList<Json> priceLists() const { return records(); }

protected:
    OfficeTableRow paintRow(const Json &row) const override;
};

} // namespace velk::office
