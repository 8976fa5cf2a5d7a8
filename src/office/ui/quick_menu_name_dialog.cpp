/*
 * Shows a dialog with one line edit and a save button, and gives its caller the trimmed text
 * through the awaited result. The builder lambda makes the widgets once the dialog asks for its
 * content, and Save and the Return key both end in the same closing step, which pops the modal
 * with the text. An UnsavedGuard wraps the body and can run that same step itself.
 */
#include "office/ui/quick_menu_name_dialog.h"

#include "core/snapshot.h"
#include "i18n/menu_quick_menus_l.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/office_field.h"
#include "kit/office/settings_controls.h"
#include "kit/office_dialog.h"
#include "kit/office_dialog_body.h"
#include "kit/unsaved_guard.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace velk::office {

QCoro::Task<std::optional<QString>> QuickMenuNameDialog::open(QWidget *context, std::optional<QString> name)
{
    const MenuQuickMenusL &t = menuQuickMenusL();
    const QString start = name.value_or(QString());
    // The start text is captured by value, so the builder does not lean on this coroutine's
    // parameters.
    const ModalBuilder builder = [start](QWidget *modal) -> QWidget * {
        const MenuQuickMenusL &t = menuQuickMenusL();
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        QLineEdit *edit = settingsLineEdit(QString(), content);
        edit->setObjectName(QStringLiteral("quickMenuName"));
        edit->setText(start);
        column->addWidget(new OfficeField(t.nameLabel, settingsFieldWithClear(edit, content), content));
        auto *save = settingsFilledButton(content);
        save->setObjectName(QStringLiteral("quickMenuNameSave"));
        save->setText(t.save);
        // Both the navigator and the field may be gone when this runs: the QPointer turns null
        // with the field, and then nothing is popped. An empty text is passed on like any other.
        const auto done = [modal, edit = QPointer<QLineEdit>(edit)] {
            if (Navigator *navigator = Navigator::of(modal); navigator && edit)
                navigator->popFromWith(modal, edit->text().trimmed());
        };
        QObject::connect(save, &QAbstractButton::clicked, modal, done);
        QObject::connect(edit, &QLineEdit::returnPressed, modal, done);
        auto *body = new OfficeDialogBody(content, save, modal);
        // The snapshot holds the text trimmed, just as it would be saved, so "Bar" and "Bar "
        // count as the same state.
        auto *guard = new UnsavedGuard(
            [edit = QPointer<QLineEdit>(edit)] {
                return Snapshot::list({edit ? edit->text().trimmed() : QString()});
            },
            [done]() -> QCoro::Task<> {
                done();
                co_return;
            },
            body, modal);
        edit->setFocus();
        return guard;
    };
    const OfficeDialogOptions options{.maxWidth = kMaxWidth};
    // The title depends on whether a name was given, not on what it holds: an empty name still
    // opens as a rename.
    co_return co_await showOfficeDialog<QString>(context, builder, name ? t.renameTitle : t.newTitle,
                                                 options);
}

} // namespace velk::office
