/*
 * Shows the location's promotions as an editable list built on EditorListScreen. The base is given
 * callbacks that load, save and remove through MenuSetupRequests, and one that makes the form;
 * this screen adds the look of a row. Each callback carries its own copy of the service client or
 * user id it needs, so none depends on the screen's members.
 */
#include "office/ui/menu_promotions_screen.h"

#include "core/service/menu_setup_requests.h"
#include "i18n/promotions_l.h"
#include "kit/office/office_table_row.h"
#include "kit/theme.h"
#include "office/active_switch.h"
#include "office/promotion_draft.h"
#include "office/stock_captions.h"
#include "office/ui/promotion_form.h"

namespace velk::office {

namespace {

EditorListScreen::Editing promotionEditing(const ServiceClient &api)
{
    // The row decides the title as well as the form's content: with one the form edits that
    // promotion, without one it starts a new one.
    return {.form = [](const std::optional<Json> &row) -> OfficeEditorForm * {
                const PromotionsL &t = promotionsL();
                return new PromotionForm(row ? t.editTitle : t.newTitle, row);
            },
            // The answer must hold the saved promotion: without it the save
            // fails as a lost connection.
            .save = [api](Json fields, QString userId) -> QCoro::Task<Json> {
                // The answer is passed on unchanged, since the caller looks for the saved
                // promotion in it. The by-value arguments stay alive in the coroutine until then.
                co_return co_await MenuSetupRequests(api).promotions().create(fields, userId);
            },
            .remove = [api](QString id, QString userId) -> QCoro::Task<Json> {
                co_return co_await MenuSetupRequests(api).promotions().remove(id, userId);
            }};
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
                        .load = [api, userId = user.id]() -> QCoro::Task<Json> {
                            co_return co_await MenuSetupRequests(api).promotions().list(userId);
                        }},
                       parent, promotionEditing(api))
{
    setObjectName(QStringLiteral("promotionsScreen"));
    // By now the object is a MenuPromotionsScreen, so the virtual paintRow reaches the override
    // below.
    refresh();
}

OfficeTableRow MenuPromotionsScreen::paintRow(const Json &row) const
{
    OfficeTableRowOptions options{.sub = PromotionDraft::kindLabel(row, promotionsL())};
    // Key 0 is the name, the row's one cell; an active promotion keeps the default colour.
    if (!startsActive(row))
        options.colors = {{0, palette::officeSecondary}};
    return officeTableRow({{memberText(row, "name"), 1, Qt::AlignLeading}}, options);
}

} // namespace velk::office
