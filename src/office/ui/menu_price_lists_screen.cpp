#include "office/ui/menu_price_lists_screen.h"

#include "core/service/menu_setup_requests.h"
#include "i18n/price_lists_l.h"
#include "i18n/string_table.h"
#include "kit/office/office_table_row.h"
#include "kit/theme.h"
#include "office/active_switch.h"
#include "office/stock_captions.h"

namespace velk::office {

MenuPriceListsScreen::MenuPriceListsScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent)
    : EditorListScreen({.title = title,
                        .name = QStringLiteral("priceLists"),
                        .emptyText = priceListsL().empty,
                        .addText = priceListsL().add,
                        .userId = user.id},
                       {.user = user,
                        .permission = QString::fromLatin1(kPermission),
                        .noAccess = priceListsL().noAccess,
                        .noConnection = priceListsL().noConnection,
                        .load = [api = std::move(api), userId = user.id]() -> QCoro::Task<Json> {
                            co_return co_await MenuSetupRequests(api).priceLists().list(userId);
                        }},
                       parent)
{
    setObjectName(QStringLiteral("priceListsScreen"));
    refresh();
}

OfficeTableRow MenuPriceListsScreen::paintRow(const Json &row) const
{
    // An absent item list prices nothing; the word stays as it is for any
    // number.
    const auto items = row.find("items");
    const qsizetype count = items != row.end() && items->is_array() ? qsizetype(items->size()) : 0;
    OfficeTableRowOptions options{.colors = {{1, palette::officeSecondary}}};
    if (!startsActive(row))
        options.colors.insert(0, palette::officeSecondary);
    return officeTableRow({{memberText(row, "name"), 3, Qt::AlignLeading},
                           {fmt(priceListsL().count, {{QStringLiteral("count"), QString::number(count)}}), 1,
                            Qt::AlignTrailing | Qt::AlignVCenter}},
                          options);
}

} // namespace velk::office
