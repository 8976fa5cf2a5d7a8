/*
 * Creates or edits one staff member. The fields write into m_card as they are typed in, and
 * follow() then derives from the card whether the password block shows and whether the surrounding
 * page may save. open() wraps the dialog in a form page, pushes it and waits; save() sends the
 * card's body and pops the page with true, which becomes the answer of open(). m_saving keeps a
 * second save from starting while a request runs, and a failed request leaves the page open with
 * its text in the error line.
 */
#include "office/ui/staff_dialog.h"

#include "core/numbers/grouped_decimal_input_formatter.h"
#include "core/service/api_rejected.h"
#include "i18n/staff_l.h"
#include "i18n/string_table.h"
#include "kit/focus_log.h"
#include "kit/formatted_line_edit.h"
#include "kit/icons.h"
#include "kit/navigator.h"
#include "kit/office/office_field.h"
#include "kit/office/office_form_columns.h"
#include "kit/office/office_form_page.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/office_toggle_chips.h"
#include "kit/office/settings_controls.h"
#include "kit/plain_label.h"
#include "kit/theme.h"
#include "office/office_web_site.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace velk::office {

namespace {

// Stacks several widgets into one, for places such as OfficeField that are given a single widget.
// The layout makes the box their parent.
QWidget *staffCardColumn(QWidget *parent, const QList<QWidget *> &children, int spacing = 8)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *child : children)
        layout->addWidget(child);
    return box;
}

} // namespace

StaffDialog::StaffDialog(std::optional<Json> staff, Json positions, Json locations, ServiceClient api,
                         QString userId, QWidget *parent)
    : QWidget(parent)
    , m_card(std::move(staff), std::move(positions), std::move(locations))
    , m_api(std::move(api))
    , m_userId(std::move(userId))
{
    setObjectName(QStringLiteral("staffDialog"));
    const StaffL &t = staffL();

    m_error = wrappedLabel(QString(), 14, 500, palette::error, this);
    m_error->setObjectName(QStringLiteral("staffError"));
    // The line shows text that comes with a refusal, so any markup in it must appear as plain
    // characters.
    m_error->setTextFormat(Qt::PlainText);
    m_error->hide();

    m_name = settingsLineEdit(QString(), this);
    m_name->setObjectName(QStringLiteral("staffName"));
    m_name->setText(m_card.name);
    m_phone = settingsLineEdit(QString(), this);
    m_phone->setObjectName(QStringLiteral("staffPhone"));
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_phone->setText(m_card.phone);

    // The PIN is hidden as on the list, with an eye to show it.
    m_pin = settingsLineEdit(t.pinHint, this);
    m_pin->setObjectName(QStringLiteral("staffPin"));
    m_pin->setInputMethodHints(Qt::ImhDigitsOnly);
    m_pin->setEchoMode(QLineEdit::Password);
    // Its eye shows it on the screen, never in the log.
    FocusLog::markSecret(m_pin);
    m_pin->setText(m_card.pin);
    // The eye is added to the layout of the row that settingsFieldWithClear() returns, so that row
    // must have one.
    QWidget *pinRow = settingsFieldWithClear(m_pin, this);
    auto *eye = new OfficeIconButton(icon::visibility, 20, rgba(palette::officeSecondary), 18, pinRow);
    eye->setObjectName(QStringLiteral("staffPinEye"));
    eye->setCursor(Qt::PointingHandCursor);
    pinRow->layout()->addWidget(eye);
    m_pinEye = eye;
    // The echo mode is the only record of the state. `hidden` is how it was before the click: a
    // hidden PIN becomes readable and the glyph turns to visibilityOff, and the next click
    // reverses both.
    connect(eye, &QAbstractButton::clicked, this, [this, eye] {
        const bool hidden = m_pin->echoMode() == QLineEdit::Password;
        m_pin->setEchoMode(hidden ? QLineEdit::Normal : QLineEdit::Password);
        eye->setGlyph(hidden ? icon::visibilityOff : icon::visibility);
    });

    m_position = settingsDropDown(this);
    m_position->setObjectName(QStringLiteral("staffPosition"));
    // A choice without an id is stored as a null QVariant, which the handler of the box turns back
    // into no position.
    for (const StaffCard::PositionChoice &choice : m_card.positionChoices(t.noPosition))
        m_position->addItem(choice.name, choice.id ? QVariant(*choice.id) : QVariant());
    // The index counts in the order of positionChoices(), so the items must be added exactly in
    // that order.
    m_position->setCurrentIndex(m_card.shownPositionIndex());

    QList<QWidget *> left{
        new OfficeField(t.nameLabel, settingsFieldWithClear(m_name, this), this),
        new OfficeField(t.phoneLabel, settingsFieldWithClear(m_phone, this), this),
        new OfficeField(QStringLiteral("PIN"), pinRow, this),
        new OfficeField(t.positionLabel, m_position, this),
    };

    QList<QWidget *> right;
    // Without locations to offer, m_locations stays null, and so does what locationChips()
    // returns.
    if (m_card.offersLocations()) {
        QList<OfficeOption> options;
        for (const auto &[id, name] : m_card.locations())
            options.append({id, name});
        // A tap changes the card first and the chips are then set from the card, so the card
        // decides what ends up selected. The callback reads m_locations only on a tap, when it has
        // long been assigned.
        m_locations = new OfficeToggleChips(
            options,
            [this](const QString &id) {
                m_card.toggleLocation(id);
                m_locations->setSelected(m_card.locationIds());
            },
            this);
        m_locations->setObjectName(QStringLiteral("staffLocations"));
        m_locations->setSelected(m_card.locationIds());
        QLabel *note = wrappedLabel(t.allLocationsNote, 13, 400, palette::officeSecondary, this);
        right.append(new OfficeField(t.locationsLabel, staffCardColumn(this, {note, m_locations}), this));
    }
    m_commission = settingsLineEdit(t.salesPercentHint, this);
    m_commission->setObjectName(QStringLiteral("staffCommission"));
    m_commission->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_commission->setText(m_card.commission);
    right.append(new OfficeField(t.salesPercentLabel, settingsFieldWithClear(m_commission, this), this));
    m_hourly = settingsLineEdit(t.hourlyRateHint, this);
    m_hourly->setObjectName(QStringLiteral("staffHourlyRate"));
    m_hourly->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_hourly->setText(m_card.hourlyRate);
    FormattedLineEdit::attach(m_hourly, std::make_shared<GroupedDecimalInputFormatter>(2));
    right.append(new OfficeField(t.hourlyRateLabel, settingsFieldWithClear(m_hourly, this), this));

    m_password = settingsLineEdit(QString(), this);
    m_password->setObjectName(QStringLiteral("staffPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    const QString passwordNote = m_card.isNew()
                                     ? fmt(t.passwordHintNew, {{QStringLiteral("site"), officeWebSite()}})
                                     : t.passwordHintEdit;
    QLabel *note = wrappedLabel(passwordNote, 13, 400, palette::officeSecondary, this);
    m_passwordBlock = new OfficeField(
        t.passwordLabel, staffCardColumn(this, {note, settingsFieldWithClear(m_password, this)}), this);
    m_passwordBlock->setObjectName(QStringLiteral("staffPasswordBlock"));
    right.append(m_passwordBlock);

    auto *columns = new OfficeFormColumns(left, right, std::nullopt, std::nullopt, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_error);
    layout->addWidget(columns);

    // Makes a slot for one text member of the card: typed(&StaffCard::phone) gives a handler that
    // stores the new text in m_card.phone and calls follow(). The inner lambda copies `this` and
    // the member pointer, so it outlives this local helper.
    const auto typed = [this](QString StaffCard::*text) {
        return [this, text](const QString &value) {
            m_card.*text = value;
            follow();
        };
    };
    // The text fields are connected only here, after they are filled and m_passwordBlock exists,
    // because follow() uses that block without a null test.
    connect(m_name, &QLineEdit::textChanged, this, typed(&StaffCard::name));
    connect(m_phone, &QLineEdit::textChanged, this, typed(&StaffCard::phone));
    connect(m_pin, &QLineEdit::textChanged, this, typed(&StaffCard::pin));
    connect(m_commission, &QLineEdit::textChanged, this, typed(&StaffCard::commission));
    connect(m_hourly, &QLineEdit::textChanged, this, typed(&StaffCard::hourlyRate));
    connect(m_password, &QLineEdit::textChanged, this, typed(&StaffCard::password));
    // activated comes from the user's choice and not from setCurrentIndex(). follow() has to run
    // because the position decides whether a password is needed.
    connect(m_position, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_position->itemData(index);
        m_card.setPositionId(id.isNull() ? std::nullopt : std::optional<QString>(id.toString()));
        follow();
    });
    if (m_card.isNew()) {
        QTimer::singleShot(0, m_name, [edit = QPointer<QLineEdit>(m_name)] {
            if (edit)
                edit->setFocus();
        });
    }
    // No form page surrounds the dialog yet when open() builds it, so this call settles only the
    // password block; open() calls follow() again once the page exists.
    follow();
}

// Looks for the form page up the chain of parents. The answer is null until the dialog has been
// placed in one, and callers must expect that.
OfficeFormPage *StaffDialog::page() const
{
    for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
        if (auto *page = qobject_cast<OfficeFormPage *>(up))
            return page;
    }
    return nullptr;
}

void StaffDialog::follow()
{
    // A password typed stays in the body when the block goes.
    m_passwordBlock->setVisible(m_card.needsPassword());
    if (OfficeFormPage *form = page()) {
        QPointer<StaffDialog> self(this);
        // An empty action is given while the card is invalid or a save is running. save() itself
        // calls follow(), which can replace this action while its coroutine is still waiting, so
        // nothing captured may be read after the co_await.
        form->setSaveAction(m_card.valid() && !m_saving ? UnsavedGuard::SaveAction([self]() -> QCoro::Task<> {
            if (self)
                co_await self->save();
        })
                                                        : UnsavedGuard::SaveAction());
    }
}

// No value both clears the line and hides it, so an old failure leaves no gap above the fields.
void StaffDialog::showError(const std::optional<QString> &error)
{
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
}

// Runs from the page's save action, but checks validity and m_saving itself because it can also be
// called directly.
QCoro::Task<> StaffDialog::save()
{
    if (!m_card.valid() || m_saving)
        co_return;
    // Set before the first wait, and follow() after it withdraws the save action for as long as
    // the request runs.
    m_saving = true;
    showError(std::nullopt);
    follow();
    QPointer<StaffDialog> self(this);
    // The body is fixed before the request starts; what is typed during the wait reaches the card
    // but not this request.
    const Json body = m_card.body();
    std::optional<QString> failure;
    try {
        if (m_card.isNew())
            co_await m_api.staff().create(body, m_userId);
        else
            co_await m_api.staff().update(body, m_userId);
    } catch (const ApiRejected &refused) {
        // A refusal shows its own text, while any other standard exception is reported as a
        // missing connection. The text is only kept here and shown after the check that the dialog
        // still exists.
        failure = refused.text();
    } catch (const std::exception &) {
        failure = staffL().noConnection;
    }
    // The page may have been closed during the request, so no member may be touched before this
    // test.
    if (!self)
        co_return;
    m_saving = false;
    if (failure) {
        // The card stays open with everything typed.
        showError(failure);
        follow();
        co_return;
    }
    // follow() is not called on success, so the save action stays withdrawn while the page closes.
    // The pop comes last because the dialog may not outlive it.
    if (Navigator *navigator = Navigator::of(this))
        navigator->popFromWith(this, true);
}

QCoro::Task<bool> StaffDialog::open(QWidget *context, QString title, std::optional<Json> staff,
                                    Json positions, Json locations, ServiceClient api, QString userId)
{
    // Without a navigator nothing is built, and the caller gets the same false as for a card
    // closed without saving.
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return false;
    const StaffL &t = staffL();
    auto *dialog = new StaffDialog(std::move(staff), std::move(positions), std::move(locations),
                                   std::move(api), std::move(userId));
    QPointer<StaffDialog> live(dialog);
    // The snapshot goes through a guarded pointer because the page keeps the function and may ask
    // after the dialog is gone; it then gets an empty snapshot.
    auto *page =
        new OfficeFormPage({.snapshot = [live] { return live ? live->card().snapshot() : Snapshot(); },
                            .title = title,
                            .saveLabel = t.save,
                            .backLabel = t.cancel,
                            .maxWidth = 1000},
                           dialog);
    page->setObjectName(QStringLiteral("staffForm"));
    // Now that the page is among the dialog's parents, this gives it its first save action.
    dialog->follow();
    // A page closed without a result yields no value, which counts as not saved.
    co_return (co_await navigator->push<bool>(page)).value_or(false);
}

} // namespace velk::office
