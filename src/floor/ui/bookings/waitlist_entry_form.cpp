/*
 * Collects one party for the walk-in queue in a dialog and hands it back to whoever opened it.
 * Typing in a field or tapping a step button runs follow(), which brings the count, the buttons
 * and the enclosing guard's save action in line with the current values. The add button and the
 * guard's save action both end in add(), which closes the dialog with party() as its result.
 * open() puts the form in its guard and waits for that result.
 */
#include "floor/ui/bookings/waitlist_entry_form.h"

#include "i18n/waitlist_l.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/office_field.h"
#include "kit/office/settings_controls.h"
#include "kit/office_dialog.h"
#include "kit/office_dialog_body.h"
#include "kit/plain_label.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/unsaved_guard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace velk::floor {

WaitlistEntryForm::WaitlistEntryForm(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("waitlistEntryForm"));
    const WaitlistL &t = waitlistL();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    // Each edit reports to follow(), which reads the count label and the minus and add buttons.
    // Those are made further down, so no field may be given text before they exist.
    const auto textField = [this, content, column](const QString &name, const QString &label) {
        QLineEdit *edit = settingsLineEdit(QString(), content);
        edit->setObjectName(name);
        connect(edit, &QLineEdit::textChanged, this, &WaitlistEntryForm::follow);
        column->addWidget(new OfficeField(label, settingsFieldWithClear(edit, content), content));
        return edit;
    };
    m_name = textField(QStringLiteral("waitlistName"), t.guestName);
    m_phone = textField(QStringLiteral("waitlistPhone"), t.phone);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);

    auto *counter = new QWidget(content);
    auto *counterRow = new QHBoxLayout(counter);
    counterRow->setContentsMargins(0, 0, 0, 0);
    counterRow->setSpacing(12);
    const auto stepButton = [counter](QChar glyph, const QString &name) {
        KitButton *button = settingsOutlinedButton(counter);
        KitButton::Look look = button->look();
        look.icon = glyph;
        look.fontPx = 20;
        button->setLook(look);
        button->setObjectName(name);
        button->setFixedWidth(56);
        return button;
    };
    m_minus = stepButton(icon::remove, QStringLiteral("waitlistMinus"));
    m_plus = stepButton(icon::add, QStringLiteral("waitlistPlus"));
    m_count = plainLabel(QString(), 20, 700, palette::officeText, counter);
    m_count->setObjectName(QStringLiteral("waitlistCount"));
    m_count->setAlignment(Qt::AlignCenter);
    m_count->setMinimumWidth(48);
    counterRow->addWidget(m_minus);
    counterRow->addWidget(m_count);
    counterRow->addWidget(m_plus);
    counterRow->addStretch(1);
    column->addWidget(new OfficeField(t.guests, counter, content));
    // The party never drops below one: follow() disables the button at 1, and the test here holds
    // the same bound.
    connect(m_minus, &QAbstractButton::clicked, this, [this] {
        if (m_guests > 1) {
            --m_guests;
            follow();
        }
    });
    connect(m_plus, &QAbstractButton::clicked, this, [this] {
        ++m_guests;
        follow();
    });

    m_note = textField(QStringLiteral("waitlistNote"), t.note);

    m_add = settingsFilledButton(this);
    m_add->setObjectName(QStringLiteral("waitlistAddButton"));
    m_add->setText(t.addButton);
    connect(m_add, &QAbstractButton::clicked, this, &WaitlistEntryForm::add);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new OfficeDialogBody(content, m_add, this));

    new ScreenPlaces(this);
    // Focus waits for the event loop, since the form is not yet in its dialog while the
    // constructor runs. The timer goes with the field if that is destroyed first.
    QTimer::singleShot(0, m_name, [edit = QPointer<QLineEdit>(m_name)] {
        if (edit)
            edit->setFocus();
    });
    follow();
}

WaitlistParty WaitlistEntryForm::party() const
{
    return {.guestName = m_name->text().trimmed(),
            .guestPhone = m_phone->text().trimmed(),
            .guests = m_guests,
            .note = m_note->text().trimmed()};
}

// Built from the trimmed party, so blanks typed around a text make no difference, while a step
// from 2 guests to 3 does.
Snapshot WaitlistEntryForm::snapshot() const
{
    const WaitlistParty now = party();
    return Snapshot::list(
        {Snapshot(now.guestName), Snapshot(now.guestPhone), Snapshot(now.guests), Snapshot(now.note)});
}

bool WaitlistEntryForm::canAdd() const
{
    return !m_name->text().trimmed().isEmpty();
}

void WaitlistEntryForm::follow()
{
    m_count->setText(QString::number(m_guests));
    m_minus->setEnabled(m_guests > 1);
    m_add->setEnabled(canAdd());
    // While the name is blank the guard gets an empty action, so it cannot try to save a party
    // that add() would turn down. The action holds a QPointer because the guard keeps it apart
    // from the form's own lifetime.
    if (UnsavedGuard *guard = UnsavedGuard::enclosing(this)) {
        QPointer<WaitlistEntryForm> self(this);
        guard->setSaveAction(canAdd() ? UnsavedGuard::SaveAction([self]() -> QCoro::Task<> {
            if (self)
                self->add();
            co_return;
        })
                                      : UnsavedGuard::SaveAction());
    }
}

// Reached from the button and from the guard, so the name is tested again here: a name of three
// spaces trims to nothing and the dialog stays open.
void WaitlistEntryForm::add()
{
    if (!canAdd())
        return;
    if (Navigator *navigator = Navigator::of(this))
        navigator->popFromWith(this, party());
}

QCoro::Task<std::optional<WaitlistParty>> WaitlistEntryForm::open(QWidget *context)
{
    const ModalBuilder builder = [](QWidget *modal) -> QWidget * {
        auto *form = new WaitlistEntryForm;
        QPointer<WaitlistEntryForm> live(form);
        auto *guard =
            new UnsavedGuard([live] { return live ? live->snapshot() : Snapshot(); }, {}, form, modal);
        // The constructor's own follow() ran before there was a guard around the form, so the save
        // action is first set here.
        form->follow();
        return guard;
    };
    OfficeDialogOptions options;
    options.maxWidth = 420;
    co_return co_await showOfficeDialog<WaitlistParty>(context, builder, waitlistL().addTitle, options);
}

} // namespace velk::floor
