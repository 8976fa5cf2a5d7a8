/*
 * Supplies the editor list screen with what is special to size scales: how to load the rows, which
 * form edits one, how to save or remove one and how to paint one. The base constructor takes all
 * of it as callbacks and settings, and the constructor body then calls refresh. The callbacks hold
 * their own copy of the service client and nothing of the screen itself.
 */
#include "office/ui/menu_size_scales_screen.h"

#include "core/service/menu_setup_requests.h"
#include "i18n/size_scales_l.h"
#include "kit/office/office_table_row.h"
#include "kit/plain_label.h"
#include "kit/theme.h"
#include "office/size_scale_draft.h"
#include "office/stock_captions.h"
#include "office/ui/size_scale_form.h"

#include <QLabel>

namespace velk::office {

namespace {

// The client is captured by value because the callbacks are used after this function has returned,
// when its reference parameter may be gone.
EditorListScreen::Editing scaleEditing(const ServiceClient &api)
{
    return {
        .form = [](const std::optional<Json> &row) -> OfficeEditorForm * { return new SizeScaleForm(row); },
        .save = [api](Json fields, QString userId) -> QCoro::Task<Json> {
            co_return co_await MenuSetupRequests(api).sizeScales().create(fields, userId);
        },
        .remove = [api](QString id, QString userId) -> QCoro::Task<Json> {
            co_return co_await MenuSetupRequests(api).sizeScales().remove(id, userId);
        }};
}

QWidget *explanation()
{
    QLabel *label = wrappedLabel(sizeScalesL().explanation, 13, 400, palette::officeSecondary);
    label->setObjectName(QStringLiteral("sizeScalesExplanation"));
    return label;
}

} // namespace

MenuSizeScalesScreen::MenuSizeScalesScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : EditorListScreen({.title = sizeScalesL().title,
                        .name = QStringLiteral("sizeScales"),
                        .emptyText = sizeScalesL().empty,
                        .addText = sizeScalesL().add,
                        .userId = user.id,
                        .search = false,
                        .lead = explanation()},
                       {.user = user,
                        .permission = QString::fromLatin1(kPermission),
                        .noAccess = sizeScalesL().noAccess,
                        .noConnection = sizeScalesL().noConnection,
                        .load = [api, userId = user.id]() -> QCoro::Task<Json> {
                            co_return co_await MenuSetupRequests(api).sizeScales().list(userId);
                        }},
                       parent, scaleEditing(api))
{
    // The refresh comes after the base is built: from within the base constructor a call to
    // paintRow could not yet reach this class's override.
    setObjectName(QStringLiteral("sizeScalesScreen"));
    refresh();
}

OfficeTableRow MenuSizeScalesScreen::paintRow(const Json &row) const
{
    // The single cell holds the scale's name; SizeScaleDraft makes the line under it from the same
    // row and the dishes caption.
    return officeTableRow(
        {{memberText(row, "name"), 1, Qt::AlignLeading}},
        {.weights = {{0, 700}}, .sub = SizeScaleDraft::subtitle(row, sizeScalesL().dishes)});
}

} // namespace velk::office
