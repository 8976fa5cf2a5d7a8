#include "office/ui/menu_promotions_screen.h"

#include "core/service/menu_setup_requests.h"
#include "i18n/promotions_l.h"
#include "kit/office/office_table_row.h"
#include "kit/theme.h"
#include "office/active_switch.h"
#include "office/stock_captions.h"

namespace velk::office {

namespace {

QString kindLabel(const Json &row)
{
    const PromotionsL &t = promotionsL();
    const QString kind = memberText(row, "kind");
    if (kind == u"gift")
        return t.gift;
    if (kind == u"combo")
        return t.combo;
    if (kind == u"suggestion")
        return t.suggestion;
    return kind;
}

} // namespace

MenuPromotionsScreen::MenuPromotionsScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent)
    : EditorListScreen({.title = title,
                        .name = QStringLiteral("promotions"),
                        .emptyText = promotionsL().empty,
                        .addText = promotionsL().add,
                        .userId = user.id},
                       {.user = user,
                        .permission = QString::fromLatin1(kPermission),
                        .noAccess = promotionsL().noAccess,
                        .noConnection = promotionsL().noConnection,
                        .load = [api = std::move(api), userId = user.id]() -> QCoro::Task<Json> {
                            co_return co_await MenuSetupRequests(api).promotions().list(userId);
                        }},
                       parent)
{
    setObjectName(QStringLiteral("promotionsScreen"));
    refresh();
}

OfficeTableRow MenuPromotionsScreen::paintRow(const Json &row) const
{
    OfficeTableRowOptions options;
    if (!startsActive(row))
        options.colors = {{0, palette::officeSecondary}, {1, palette::officeSecondary}};
    return officeTableRow({{memberText(row, "name"), 3, Qt::AlignLeading},
                           {kindLabel(row), 1, Qt::AlignTrailing | Qt::AlignVCenter}},
                          options);
}

} // namespace velk::office
