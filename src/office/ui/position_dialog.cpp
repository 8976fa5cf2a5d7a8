/*
 * Edits one position through a PositionForm that holds the state. A control writes its change into
 * m_form and calls follow(), which sets the controls again from the form and tells the surrounding
 * OfficeFormPage whether save is offered. save() and askDelete() close the page with a
 * PositionResult, which open() hands to its caller. open() must call follow() once more after the
 * page is built, since the constructor runs before there is one.
 */
#include "office/ui/position_dialog.h"

#include "i18n/positions_l.h"
#include "i18n/string_table.h"
#include "kit/ask_delete_then_close.h"
#include "kit/confirm_action.h"
#include "kit/navigator.h"
#include "kit/office/office_check_row.h"
#include "kit/office/office_field.h"
#include "kit/office/office_form_columns.h"
#include "kit/office/office_form_page.h"
#include "kit/office/office_toggle_chips.h"
#include "kit/office/settings_controls.h"
#include "kit/plain_label.h"
#include "kit/theme.h"
#include "office/position_captions.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace velk::office {

namespace {

// The permissions' framed box: one check row a key, a line between rows.
QFrame *permissionsBox(QWidget *parent)
{
    auto *box = new QFrame(parent);
    // The style sheet below selects by this name, which keeps the border off the rows inside; the
    // two must change together.
    box->setObjectName(QStringLiteral("positionPermissions"));
    box->setFrameShape(QFrame::StyledPanel);
    box->setStyleSheet(
        QStringLiteral("QFrame#positionPermissions { border: 1px solid %1; border-radius: 10px; }")
            .arg(rgba(palette::officeOutline).name()));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(0);
    return box;
}

} // namespace

PositionDialog::PositionDialog(std::optional<Json> position, QStringList allPermissions, QWidget *parent)
    : QWidget(parent)
    , m_form(std::move(position))
    , m_allPermissions(std::move(allPermissions))
{
    setObjectName(QStringLiteral("positionDialog"));
    const PositionsL &t = positionsL();

    m_name = settingsLineEdit(QString(), this);
    m_name->setObjectName(QStringLiteral("positionName"));
    // Set before textChanged is connected below, so the first text does not run follow() while
    // m_access and the label are still null.
    m_name->setText(m_form.name);
    auto *nameField = new OfficeField(t.positionNameLabel, settingsFieldWithClear(m_name, this), this);

    QList<OfficeOption> access;
    for (const QString &type : PositionForm::offeredAccess())
        access.append({type, accessLabel(t, type)});
    m_access = new OfficeToggleChips(
        access,
        [this](const QString &type) {
            m_form.toggleAccess(type);
            follow();
        },
        this);
    m_access->setObjectName(QStringLiteral("positionAccess"));
    m_accessRequired = wrappedLabel(t.accessRequired, 13, 400, palette::error, this);
    m_accessRequired->setObjectName(QStringLiteral("positionAccessRequired"));
    auto *accessBlock = new QWidget(this);
    auto *accessColumn = new QVBoxLayout(accessBlock);
    accessColumn->setContentsMargins(0, 0, 0, 0);
    accessColumn->setSpacing(8);
    accessColumn->addWidget(m_access);
    accessColumn->addWidget(m_accessRequired);
    auto *accessField = new OfficeField(t.screenAccessLabel, accessBlock, this);

    // Held keys that are not offered stay in the form, unseen, and go back.
    QFrame *box = permissionsBox(this);
    for (const QString &key : std::as_const(m_allPermissions)) {
        auto *row = new OfficeCheckRow(permissionLabel(key), m_form.permissions().contains(key), box);
        row->setObjectName(QStringLiteral("permission:") + key);
        // setChecked() does not emit clicked, so follow() can set the rows without toggling the
        // form again.
        connect(row, &QAbstractButton::clicked, this, [this, key] {
            m_form.togglePermission(key);
            follow();
        });
        box->layout()->addWidget(row);
        // follow() pairs the rows with m_allPermissions by index, so each key must add exactly one
        // row, in order.
        m_permissionRows.append(row);
    }
    auto *permissions = new OfficeField(t.permissionsLabel, box, this);

    auto *columns =
        new OfficeFormColumns({nameField, accessField}, {permissions}, std::nullopt, std::nullopt, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(columns);

    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_form.name = text;
        follow();
    });
    if (m_form.isNew()) {
        // The focus waits for the event loop, by which time open() has put the body into its page;
        // the QPointer covers a dialog closed before then.
        QTimer::singleShot(0, m_name, [edit = QPointer<QLineEdit>(m_name)] {
            if (edit)
                edit->setFocus();
        });
    }
    follow();
}

void PositionDialog::follow()
{
    m_access->setSelected(m_form.access());
    m_accessRequired->setVisible(m_form.showsAccessRequired());
    for (qsizetype i = 0; i < m_permissionRows.size(); ++i)
        m_permissionRows[i]->setChecked(m_form.permissions().contains(m_allPermissions[i]));
    // No page is found while the constructor runs in open(), as the dialog has no parent yet; then
    // only the controls are set.
    if (OfficeFormPage *form = OfficeFormPage::of(this))
        form->offerSave(m_form.canSave(), this, [this] { save(); });
}

void PositionDialog::save()
{
    // Checked again at the time of saving, as the offer was made by an earlier follow().
    if (!m_form.canSave())
        return;
    if (Navigator *navigator = Navigator::of(this))
        navigator->popFromWith(this, PositionResult{.fields = m_form.fields(), .remove = false});
}

QCoro::Task<> PositionDialog::askDelete()
{
    const PositionsL &t = positionsL();
    ConfirmRequest question;
    // The name as it stands in the field, untrimmed.
    question.title = fmt(t.deleteConfirmTitle, {{QStringLiteral("name"), m_name->text()}});
    question.message = t.deleteConfirmMessage;
    question.confirmLabel = t.deleteAction;
    question.cancelLabel = t.cancel;
    // PositionsScreen tests remove before it reads the fields, so they can stay empty.
    const PositionResult answer{.fields = Json::object(), .remove = true};
    co_await askDeleteThenClose(this, std::move(question), answer);
}

// The arguments come by value, so they live in the coroutine's frame during the wait; context is
// used only before it, to find the navigator. Without a navigator the answer is none, as for a
// form that was left.
QCoro::Task<std::optional<PositionResult>> PositionDialog::open(QWidget *context, QString title,
                                                                std::optional<Json> position,
                                                                QStringList allPermissions)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return std::nullopt;
    const PositionsL &t = positionsL();
    const bool existing = position.has_value();
    auto *dialog = new PositionDialog(std::move(position), std::move(allPermissions));
    // The page keeps the two callbacks below and may call them when the dialog is gone: then the
    // snapshot is empty and delete does nothing.
    QPointer<PositionDialog> live(dialog);
    OfficeFormSettings settings{.snapshot = [live] { return live ? live->form().snapshot() : Snapshot(); },
                                .title = title,
                                .saveLabel = t.save,
                                .backLabel = t.cancel,
                                .maxWidth = 1000};
    // Only a position that came in gets a delete action; a new one has nothing to remove.
    if (existing) {
        settings.deleteLabel = t.deleteAction;
        settings.onDelete = [live] {
            if (live)
                live->askDelete();
        };
    }
    auto *page = new OfficeFormPage(std::move(settings), dialog);
    page->setObjectName(QStringLiteral("positionForm"));
    // This call finds the page that now holds the dialog and gives it the first save state.
    dialog->follow();
    co_return co_await navigator->push<PositionResult>(page);
}

} // namespace velk::office
