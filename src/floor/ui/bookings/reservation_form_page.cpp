/*
 * Collects a new reservation in m_draft and returns it to whoever awaits open. Text edits and
 * pickers all end in follow, which copies the texts into the draft, refreshes the picker fields
 * and renews the page's save offer. The pickers are coroutines that may outlive the form, so each
 * checks a QPointer after its wait. Saving pops the page with the draft, which becomes the result
 * of the push that open is waiting on.
 */
#include "floor/ui/bookings/reservation_form_page.h"

#include "core/numbers/format.h"
#include "i18n/l.h"
#include "i18n/reservations_l.h"
#include "kit/icons.h"
#include "kit/navigator.h"
#include "kit/office/office_field.h"
#include "kit/office/office_form_columns.h"
#include "kit/office/office_form_page.h"
#include "kit/office/office_picker_field.h"
#include "kit/office/office_search_picker.h"
#include "kit/office/settings_controls.h"
#include "kit/till/entry_dialogs.h"
#include "kit/till/pick_date_time.h"
#include "platform/clock.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace velk::floor {

namespace {

// Counted in whole currency units. pickDeposit multiplies by 100, which gives up to
// 99'999'999'900, more than 32 bits can hold.
constexpr qint64 kMaxDepositUnits = 999'999'999;

} // namespace

ReservationFormPage::ReservationFormPage(Choices choices, QWidget *parent)
    : QWidget(parent)
    , m_choices(std::move(choices))
{
    setObjectName(QStringLiteral("reservationForm"));
    const ReservationsL &t = reservationsL();
    // The start is preset to an hour from now, and before m_when is made, since that field takes
    // its first text from the draft.
    m_draft.startsAt = Clock::instance().now().toLocalTime().addSecs(3600);

    // Each edit is tied to follow, which uses the picker fields and m_methodBlock, so no text may
    // be set on an edit until the constructor has made them.
    const auto textField = [this](const QString &name) {
        QLineEdit *edit = settingsLineEdit(QString(), this);
        edit->setObjectName(name);
        connect(edit, &QLineEdit::textChanged, this, &ReservationFormPage::follow);
        return edit;
    };
    m_name = textField(QStringLiteral("reservationName"));
    m_phone = textField(QStringLiteral("reservationPhone"));
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_note = textField(QStringLiteral("reservationNote"));

    QPointer<ReservationFormPage> self(this);
    // Wraps a picker coroutine as a plain callback. A QCoro task starts at once and runs on after
    // its handle is dropped, so the result needs no keeping.
    const auto tap = [self](QCoro::Task<> (ReservationFormPage::*pick)()) {
        return [self, pick] {
            if (self)
                (self.data()->*pick)();
        };
    };
    m_when = new OfficePickerField(fmtDateTime(m_draft.startsAt), icon::calendarToday,
                                   tap(&ReservationFormPage::pickWhen), this);
    m_when->setObjectName(QStringLiteral("reservationWhen"));
    m_guests = new OfficePickerField(QString::number(m_draft.guests), icon::people,
                                     tap(&ReservationFormPage::pickGuests), this);
    m_guests->setObjectName(QStringLiteral("reservationGuests"));
    m_deposit =
        new OfficePickerField(depositText(), icon::payments, tap(&ReservationFormPage::pickDeposit), this);
    m_deposit->setObjectName(QStringLiteral("reservationDeposit"));

    // The null value stands for any table; the callback below turns it into an empty tableId.
    QList<OfficeOption> tables{{QVariant(), t.anyTable}};
    for (const MenuTable &table : std::as_const(m_choices.tables))
        tables.append({table.id, table.name});
    m_table = new OfficeSearchPicker(
        QVariant(), tables,
        [this](const QVariant &value) {
            m_draft.tableId = value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
            m_table->setSelected(value);
            follow();
        },
        t.anyTable, this);
    m_table->setObjectName(QStringLiteral("reservationTable"));

    // A till waiter's own cash is not a way to take a deposit.
    QList<OfficeOption> methods;
    for (const PaymentMethodOption &method : std::as_const(m_choices.methods)) {
        if (method.key != u"waiter_cash")
            methods.append({method.key, method.label});
    }
    m_method = new OfficeSearchPicker(
        m_draft.prepaidMethod, methods,
        [this](const QVariant &value) {
            m_draft.prepaidMethod = value.toString();
            m_method->setSelected(value);
            follow();
        },
        t.depositMethod, this);
    m_method->setObjectName(QStringLiteral("reservationMethod"));

    auto *depositRow = new QWidget(this);
    auto *depositLine = new QHBoxLayout(depositRow);
    depositLine->setContentsMargins(0, 0, 0, 0);
    depositLine->setSpacing(12);
    depositLine->addWidget(new OfficeField(t.deposit, m_deposit, depositRow), 1);
    // Kept in a member because follow hides the method while there is no deposit.
    m_methodBlock = new OfficeField(t.depositMethod, m_method, depositRow);
    depositLine->addWidget(m_methodBlock, 1);

    auto *columns = new OfficeFormColumns(
        {new OfficeField(t.guestName, settingsFieldWithClear(m_name, this), this),
         new OfficeField(t.phone, settingsFieldWithClear(m_phone, this), this),
         new OfficeField(t.startsAt, m_when, this), new OfficeField(t.guests, m_guests, this)},
        {new OfficeField(t.table, m_table, this),
         new OfficeField(t.note, settingsFieldWithClear(m_note, this), this), depositRow},
        std::nullopt, std::nullopt, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(columns);

    // Focus waits for the next turn of the event loop, as the form isn't placed in a page or
    // window during construction.
    QTimer::singleShot(0, m_name, [edit = QPointer<QLineEdit>(m_name)] {
        if (edit)
            edit->setFocus();
    });
    // Fills the fields and hides the deposit method at the start. The form has no page around it
    // yet, so open calls follow again for the save offer.
    follow();
}

// Lists the values that make up the form's state for the page. Texts are trimmed, so added outer
// spaces make no difference. A new draft field has to be added here too, or changes to it won't
// show in the snapshot.
Snapshot ReservationFormPage::snapshot() const
{
    return Snapshot::list(
        {m_draft.tableId ? Snapshot(*m_draft.tableId) : Snapshot(), Snapshot(m_name->text().trimmed()),
         Snapshot(m_phone->text().trimmed()), Snapshot(m_draft.guests), Snapshot::other(m_draft.startsAt),
         Snapshot(m_note->text().trimmed()), Snapshot(m_draft.prepaid), Snapshot(m_draft.prepaidMethod)});
}

// The name is the one required field, and a name of spaces alone counts as empty.
bool ReservationFormPage::canSave() const
{
    return !m_name->text().trimmed().isEmpty();
}

// The draft holds the deposit in hundredths of a unit. Zero or less reads as no deposit, and the
// currency is appended only when one was given.
QString ReservationFormPage::depositText() const
{
    if (m_draft.prepaid <= 0)
        return reservationsL().noDeposit;
    QString text = formatMoney(m_draft.prepaid);
    if (!m_choices.currency.isEmpty())
        text += u' ' + m_choices.currency;
    return text;
}

OfficeFormPage *ReservationFormPage::page() const
{
    // `of` is handed a non-const widget, hence the cast. The result can be null, as it is while
    // the constructor runs, and follow tests for that.
    return OfficeFormPage::of(const_cast<ReservationFormPage *>(this));
}

// Must run after every change to the draft, or the fields and the save offer go stale. It writes
// only to the picker fields, never to the line edits, so it doesn't set off textChanged and call
// itself.
void ReservationFormPage::follow()
{
    m_draft.guestName = m_name->text().trimmed();
    m_draft.guestPhone = m_phone->text().trimmed();
    m_draft.note = m_note->text().trimmed();
    m_when->setText(fmtDateTime(m_draft.startsAt));
    m_guests->setText(QString::number(m_draft.guests));
    m_deposit->setText(depositText());
    m_methodBlock->setVisible(m_draft.prepaid > 0);
    if (OfficeFormPage *form = page())
        form->offerSave(canSave(), this, [this] { save(); });
}

void ReservationFormPage::save()
{
    // Checked again here, so a save without a name does nothing however it was called.
    if (!canSave())
        return;
    // Brings the draft level with the edits just before it is handed over.
    follow();
    if (Navigator *navigator = Navigator::of(this))
        navigator->popFromWith(this, m_draft);
}

QCoro::Task<> ReservationFormPage::pickWhen()
{
    QPointer<ReservationFormPage> self(this);
    const QDateTime now = Clock::instance().now().toLocalTime();
    // The range runs from one day back (86'400 seconds) to 365 days ahead (365 * 86'400 =
    // 31'536'000).
    auto picking = pickDateTime(this, m_draft.startsAt, now.addSecs(-86'400), now.addSecs(31'536'000));
    const std::optional<QDateTime> picked = co_await std::move(picking);
    // The form may have been closed during the wait, so `self` is tested before any member is
    // touched. An empty result leaves the draft as it was.
    if (!self || !picked)
        co_return;
    // Rebuilt from hour and minute, which drops the seconds: 18:30:45 becomes 18:30:00.
    m_draft.startsAt = QDateTime(picked->date(), QTime(picked->time().hour(), picked->time().minute()));
    follow();
}

QCoro::Task<> ReservationFormPage::pickGuests()
{
    QPointer<ReservationFormPage> self(this);
    // The limits of 1 to 50 keep the later narrowing to int harmless.
    auto picking = pickNumber(this, reservationsL().guests, m_draft.guests, 1, 50);
    const std::optional<qint64> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    m_draft.guests = int(*picked);
    follow();
}

QCoro::Task<> ReservationFormPage::pickDeposit()
{
    QPointer<ReservationFormPage> self(this);
    // The dialog works in whole units: a draft of 150000 opens as 1500, and entering 2000 stores
    // 200000. Entering 0 removes the deposit, and follow then hides the method, though the chosen
    // method stays in the draft.
    auto picking = pickNumber(this, reservationsL().deposit, m_draft.prepaid / 100, 0, kMaxDepositUnits);
    const std::optional<qint64> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    m_draft.prepaid = *picked * 100;
    follow();
}

// Shows the form over `context` and waits for its result. Without a navigator there is nowhere to
// push the page, so nothing is built and the result is empty.
QCoro::Task<std::optional<ReservationFields>> ReservationFormPage::open(QWidget *context, Choices choices)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return std::nullopt;
    const ReservationsL &t = reservationsL();
    auto *form = new ReservationFormPage(std::move(choices));
    // The page's snapshot callback may be called once the form is gone; the guarded pointer then
    // yields an empty Snapshot.
    QPointer<ReservationFormPage> live(form);
    auto *page = new OfficeFormPage({.snapshot = [live] { return live ? live->snapshot() : Snapshot(); },
                                     .title = t.formTitle,
                                     .saveLabel = t.save,
                                     .backLabel = l().cancel,
                                     .maxWidth = 1000},
                                    form);
    page->setObjectName(QStringLiteral("reservationFormPage"));
    // Repeated now that the form has its page, so that the save offer reaches it before the page
    // is shown.
    form->follow();
    co_return co_await navigator->push<ReservationFields>(page);
}

} // namespace velk::floor
