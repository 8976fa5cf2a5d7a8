/*
 * Asks for a customer's phone and name in a modal form. open() builds the dialog, wraps it in an
 * UnsavedGuard and awaits the result, which save() hands to the navigator. follow() keeps the save
 * button and the guard's save action in step with canSave(). Nothing is stored here: the caller
 * gets the two trimmed texts.
 */
#include "office/ui/customer_dialog.h"

#include "i18n/customers_l.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/office_field.h"
#include "kit/office/settings_controls.h"
#include "kit/office_dialog.h"
#include "kit/office_dialog_body.h"
#include "kit/office_dialog_button_row.h"
#include "kit/screen_places.h"
#include "kit/unsaved_guard.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace velk::office {

CustomerDialog::CustomerDialog(const QString &phone, const QString &name, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("customerDialog"));
    const CustomersL &t = customersL();
    const bool existing = !phone.isEmpty();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    m_phone = settingsLineEdit(QString(), content);
    m_phone->setObjectName(QStringLiteral("customerPhone"));
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_phone->setText(phone);
    // A phone passed in means an existing customer: it can be read but not edited, and the focus
    // goes to the name instead.
    m_phone->setReadOnly(existing);
    column->addWidget(new OfficeField(t.phone, settingsFieldWithClear(m_phone, content), content));

    m_name = settingsLineEdit(QString(), content);
    m_name->setObjectName(QStringLiteral("customerName"));
    m_name->setText(name);
    column->addWidget(new OfficeField(t.name, settingsFieldWithClear(m_name, content), content));

    m_buttons = new OfficeDialogButtonRow(
        OfficeDialogActions{.cancelLabel = t.cancel, .onSave = [this] { save(); }, .saveLabel = t.save},
        this);
    m_buttons->setObjectName(QStringLiteral("customerButtons"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new OfficeDialogBody(content, m_buttons, this));

    new ScreenPlaces(this);
    connect(m_phone, &QLineEdit::textChanged, this, &CustomerDialog::follow);
    // setText() ran before the connection was made, so the first state has to be set by hand.
    follow();
    QLineEdit *first = existing ? m_name : m_phone;
    QTimer::singleShot(0, first, [edit = QPointer<QLineEdit>(first)] {
        if (edit)
            edit->setFocus();
    });
}

QString CustomerDialog::snapshot() const
{
    // Trimmed, so spaces at the ends make no difference. The line break keeps the fields apart: 12
    // with 3 differs from 1 with 23.
    return m_phone->text().trimmed() + u'\n' + m_name->text().trimmed();
}

// Only the phone is required and the name may be empty, which is why follow() listens to the phone
// field alone.
bool CustomerDialog::canSave() const
{
    return !m_phone->text().trimmed().isEmpty();
}

void CustomerDialog::follow()
{
    if (KitButton *button = m_buttons->saveButton())
        button->setEnabled(canSave());
    if (UnsavedGuard *guard = UnsavedGuard::enclosing(this)) {
        QPointer<CustomerDialog> self(this);
        // Set anew at each change of the phone, and empty while the phone is blank. The weak
        // pointer makes the action do nothing once the dialog is gone.
        guard->setSaveAction(canSave() ? UnsavedGuard::SaveAction([self]() -> QCoro::Task<> {
            if (self)
                self->save();
            co_return;
        })
                                       : UnsavedGuard::SaveAction());
    }
}

void CustomerDialog::save()
{
    if (!canSave())
        return;
    if (Navigator *navigator = Navigator::of(this))
        navigator->popFromWith(
            this, CustomerDialogResult{.phone = m_phone->text().trimmed(), .name = m_name->text().trimmed()});
}

// The texts come by value, so the coroutine keeps its own copies while it is suspended.
QCoro::Task<std::optional<CustomerDialogResult>> CustomerDialog::open(QWidget *context, QString phone,
                                                                      QString name)
{
    const CustomersL &t = customersL();
    const QString title = phone.isEmpty() ? t.addTitle : t.guestTitle;
    const ModalBuilder builder = [phone, name](QWidget *modal) -> QWidget * {
        auto *dialog = new CustomerDialog(phone, name);
        QPointer<CustomerDialog> live(dialog);
        auto *guard = new UnsavedGuard([live] { return live ? Snapshot(live->snapshot()) : Snapshot(); }, {},
                                       dialog, modal);
        // The constructor's own call ran before this guard existed, so the guard's save action has
        // to be set here.
        dialog->follow();
        return guard;
    };
    OfficeDialogOptions options;
    options.maxWidth = 420;
    co_return co_await showOfficeDialog<CustomerDialogResult>(context, builder, title, options);
}

} // namespace velk::office
