/*
 * Edits one supplier record in memory and closes with the wanted change; no request is sent from
 * here, so the caller has to carry it out. open() builds the dialog inside an unsaved-changes
 * guard and waits for the result. Typing in the name runs follow(), which keeps both the Save
 * button and the guard's own save action in step with canSave(). save() and askDelete() are the
 * two ways to a result, told apart by its remove flag.
 */
#include "office/ui/supplier_dialog.h"

#include "i18n/string_table.h"
#include "i18n/suppliers_l.h"
#include "kit/ask_delete_then_close.h"
#include "kit/confirm_action.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/office_field.h"
#include "kit/office/settings_controls.h"
#include "kit/office_dialog.h"
#include "kit/office_dialog_body.h"
#include "kit/office_dialog_button_row.h"
#include "kit/unsaved_guard.h"
#include "office/stock_captions.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace velk::office {

namespace {

// A missing record, a record that is not an object and an absent key all give an empty string, so
// the constructor fills the fields the same way for a new supplier and an existing one.
QString textOf(const std::optional<Json> &record, const char *key)
{
    return record && record->is_object() && record->contains(key) ? jsonText((*record)[key]) : QString();
}

} // namespace

SupplierDialog::SupplierDialog(std::optional<Json> supplier, QWidget *parent)
    : QWidget(parent)
    , m_supplier(std::move(supplier))
{
    setObjectName(QStringLiteral("supplierDialog"));
    const SuppliersL &t = suppliersL();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    m_name = settingsLineEdit(QString(), content);
    m_name->setObjectName(QStringLiteral("supplierName"));
    m_name->setText(textOf(m_supplier, "name"));
    column->addWidget(new OfficeField(t.name, settingsFieldWithClear(m_name, content), content));

    m_phone = settingsLineEdit(QString(), content);
    m_phone->setObjectName(QStringLiteral("supplierPhone"));
    // Only a hint to on-screen keyboards; other characters can still be typed, and save() passes
    // them on.
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_phone->setText(textOf(m_supplier, "phone"));
    column->addWidget(new OfficeField(t.phone, settingsFieldWithClear(m_phone, content), content));

    m_note = settingsTextEdit(QString(), 3, content);
    m_note->setObjectName(QStringLiteral("supplierNote"));
    m_note->setPlainText(textOf(m_supplier, "note"));
    column->addWidget(new OfficeField(t.note, m_note, content));

    OfficeDialogActions actions{.cancelLabel = t.cancel, .onSave = [this] { save(); }, .saveLabel = t.save};
    // Delete is offered only with a record to delete. Callers rely on this: a result with remove
    // set means a supplier was given.
    if (m_supplier) {
        actions.deleteLabel = t.deleteLabel;
        actions.onDelete = [this] { askDelete(); };
    }
    m_buttons = new OfficeDialogButtonRow(actions, this);
    m_buttons->setObjectName(QStringLiteral("supplierButtons"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new OfficeDialogBody(content, m_buttons, this));

    connect(m_name, &QLineEdit::textChanged, this, &SupplierDialog::follow);
    follow();
    // Runs once control is back in the event loop, after open() has put the dialog into its modal.
    // The field may be destroyed by then, hence the QPointer.
    QTimer::singleShot(0, m_name, [edit = QPointer<QLineEdit>(m_name)] {
        if (edit)
            edit->setFocus();
    });
}

// Trimming means that stray spaces are no change: "Anna " and "Anna" give the same snapshot. The
// line breaks keep the fields apart, so moving text from name to phone still counts.
QString SupplierDialog::snapshot() const
{
    return m_name->text().trimmed() + u'\n' + m_phone->text().trimmed() + u'\n' +
           m_note->toPlainText().trimmed();
}

// A name of three spaces trims to nothing and cannot be saved; phone and note may stay empty.
bool SupplierDialog::canSave() const
{
    return !m_name->text().trimmed().isEmpty();
}

void SupplierDialog::follow()
{
    if (KitButton *button = m_buttons->saveButton())
        button->setEnabled(canSave());
    // The constructor's call finds no guard, as the dialog is not wrapped yet. An empty action
    // while the name is blank leaves the guard nothing to save with.
    if (UnsavedGuard *guard = UnsavedGuard::enclosing(this)) {
        QPointer<SupplierDialog> self(this);
        guard->setSaveAction(canSave() ? UnsavedGuard::SaveAction([self]() -> QCoro::Task<> {
            if (self)
                self->save();
            co_return;
        })
                                       : UnsavedGuard::SaveAction());
    }
}

void SupplierDialog::save()
{
    // Checked again because the guard's save action arrives here without going through the button.
    if (!canSave())
        return;
    if (Navigator *navigator = Navigator::of(this)) {
        navigator->popFromWith(this, SupplierDialogResult{.remove = false,
                                                          .name = m_name->text().trimmed(),
                                                          .phone = m_phone->text().trimmed(),
                                                          .note = m_note->toPlainText().trimmed()});
    }
}

QCoro::Task<> SupplierDialog::askDelete()
{
    const SuppliersL &t = suppliersL();
    ConfirmRequest question;
    question.title = fmt(t.deleteQuestion, {{QStringLiteral("name"), textOf(m_supplier, "name")}});
    question.message = t.deleteMessage;
    question.confirmLabel = t.deleteLabel;
    question.cancelLabel = t.cancel;
    // The texts stay empty in a delete result; a reader must look at remove first.
    const SupplierDialogResult answer{.remove = true};
    co_await askDeleteThenClose(this, std::move(question), answer);
}

QCoro::Task<std::optional<SupplierDialogResult>> SupplierDialog::open(QWidget *context,
                                                                      std::optional<Json> supplier)
{
    const SuppliersL &t = suppliersL();
    const QString title = supplier ? t.title : t.newTitle;
    const ModalBuilder builder = [supplier](QWidget *modal) -> QWidget * {
        auto *dialog = new SupplierDialog(supplier);
        QPointer<SupplierDialog> live(dialog);
        auto *guard = new UnsavedGuard([live] { return live ? Snapshot(live->snapshot()) : Snapshot(); }, {},
                                       dialog, modal);
        // Repeated now that the guard encloses the dialog, so that a valid record has its save
        // action before the first edit.
        dialog->follow();
        return guard;
    };
    OfficeDialogOptions options;
    options.maxWidth = 480;
    co_return co_await showOfficeDialog<SupplierDialogResult>(context, builder, title, options);
}

} // namespace velk::office
