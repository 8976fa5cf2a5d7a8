/*
 * Shows the location's price lists as an editable list on top of EditorListScreen. The base gets
 * its work as callbacks: load, save and remove each go to the service through a MenuSetupRequests
 * made for that one call, and form builds the editor. What is left to the screen is how a row is
 * painted. The callbacks hold their own copies of the client and ids, so they never reach back
 * into the screen.
 */
#include "office/ui/menu_price_lists_screen.h"

#include "core/service/menu_setup_requests.h"
#include "i18n/price_lists_l.h"
#include "i18n/string_table.h"
#include "kit/office/office_table_row.h"
#include "kit/theme.h"
#include "office/active_switch.h"
#include "office/price_list_draft.h"
#include "office/stock_captions.h"
#include "office/ui/price_list_form.h"

namespace velk::office {

namespace {

EditorListScreen::Editing priceListEditing(const ServiceClient &api)
{
    return {.form = [locationId = api.locationId](const std::optional<Json> &row) -> OfficeEditorForm * {
                const PriceListsL &t = priceListsL();
                return new PriceListForm(row ? t.editTitle : t.newTitle, row, locationId);
            },
            // The answer's id is not read: the list loads again.
            .save = [api](Json fields, QString userId) -> QCoro::Task<Json> {
                // fields and userId are taken by value, so they live in the coroutine's frame
                // until the answer comes. The id is wrapped in an object because save has to
                // return Json.
                const QString id = co_await MenuSetupRequests(api).savePriceList(fields, userId);
                co_return Json{{"id", id}};
            },
            .remove = [api](QString id, QString userId) -> QCoro::Task<Json> {
                co_return co_await MenuSetupRequests(api).priceLists().remove(id, userId);
            }};
}

} // namespace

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
                        .load = [api, userId = user.id]() -> QCoro::Task<Json> {
                            co_return co_await MenuSetupRequests(api).priceLists().list(userId);
                        }},
                       parent, priceListEditing(api))
{
    setObjectName(QStringLiteral("priceListsScreen"));
    // Called from this body, not left to the base constructor: while the base is being built, a
    // virtual paintRow would not reach this class.
    refresh();
}

OfficeTableRow MenuPriceListsScreen::paintRow(const Json &row) const
{
    const PriceListsL &t = priceListsL();
    // The word stays as it is for any number.
    const QString count = QString::number(PriceListDraft::itemCount(row));
    // Colours are keyed by cell: 1 is the count, grey in each row, and an inactive list also gets
    // 0, its name.
    OfficeTableRowOptions options{.colors = {{1, palette::officeSecondary}},
                                  .sub = PriceListDraft::summary(row, t)};
    if (!startsActive(row))
        options.colors.insert(0, palette::officeSecondary);
    return officeTableRow(
        {{memberText(row, "name"), 3, Qt::AlignLeading},
         {fmt(t.count, {{QStringLiteral("count"), count}}), 1, Qt::AlignTrailing | Qt::AlignVCenter}},
        options);
}

} // namespace velk::office
