#include "office/ui/menu_size_scales_screen.h"

#include "core/service/menu_setup_requests.h"
#include "i18n/size_scales_l.h"
#include "kit/office/office_table_row.h"
#include "kit/theme.h"
#include "office/stock_captions.h"

#include <QStringList>

namespace velk::office {

MenuSizeScalesScreen::MenuSizeScalesScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : EditorListScreen({.title = sizeScalesL().title,
                        .name = QStringLiteral("sizeScales"),
                        .emptyText = sizeScalesL().empty,
                        .addText = sizeScalesL().add,
                        .userId = user.id},
                       {.user = user,
                        .permission = QString::fromLatin1(kPermission),
                        .noAccess = sizeScalesL().noAccess,
                        .noConnection = sizeScalesL().noConnection,
                        .load = [api = std::move(api), userId = user.id]() -> QCoro::Task<Json> {
                            co_return co_await MenuSetupRequests(api).sizeScales().list(userId);
                        }},
                       parent)
{
    setObjectName(QStringLiteral("sizeScalesScreen"));
    refresh();
}

OfficeTableRow MenuSizeScalesScreen::paintRow(const Json &row) const
{
    QStringList sizes;
    if (const auto found = row.find("sizes"); found != row.end() && found->is_array()) {
        for (const Json &size : *found) {
            if (size.is_object())
                sizes.append(memberText(size, "name"));
        }
    }
    return officeTableRow({{memberText(row, "name"), 2, Qt::AlignLeading},
                           {sizes.join(QStringLiteral(", ")), 3, Qt::AlignTrailing | Qt::AlignVCenter}},
                          {.colors = {{1, palette::officeSecondary}}});
}

} // namespace velk::office
