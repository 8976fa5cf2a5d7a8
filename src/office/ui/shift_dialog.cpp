/*
 * Edits one shift's start, end and note, and hands the outcome back to whoever opened it; nothing
 * is stored here. open builds the dialog inside an UnsavedGuard, which compares snapshots to
 * notice edits. A picked time goes through setTimes, which updates the fields and calls follow to
 * renew the overnight hint and the guard's save action. Saving and deleting both answer with a
 * Result, and its remove flag tells them apart.
 */
#include "office/ui/shift_dialog.h"

#include "i18n/schedule_l.h"
#include "kit/ask_delete_then_close.h"
#include "kit/confirm_action.h"
#include "kit/icons.h"
#include "kit/navigator.h"
#include "kit/office/office_field.h"
#include "kit/office/office_picker_field.h"
#include "kit/office/settings_controls.h"
#include "kit/office_dialog.h"
#include "kit/office_dialog_body.h"
#include "kit/office_dialog_button_row.h"
#include "kit/plain_label.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/till/pick_time_of_day.h"
#include "kit/unsaved_guard.h"
#include "office/schedule_week.h"
#include "office/stock_captions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace velk::office {

ShiftDialog::ShiftDialog(std::optional<Json> shift, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shiftDialog"));
    const ScheduleL &t = scheduleL();
    const bool existing = shift.has_value();
    // An absent or unreadable time opens as the usual day shift.
    m_start = (shift ? businessTimeOf(*shift, "startAt") : std::nullopt).value_or(QTime(9, 0));
    m_end = (shift ? businessTimeOf(*shift, "endAt") : std::nullopt).value_or(QTime(18, 0));

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto *times = new QWidget(content);
    auto *pair = new QHBoxLayout(times);
    pair->setContentsMargins(0, 0, 0, 0);
    pair->setSpacing(12);
    m_startField = new OfficePickerField(
        clockText(m_start), icon::schedule, [this] { pick(false); }, times);
    m_startField->setObjectName(QStringLiteral("shiftStart"));
    m_endField = new OfficePickerField(
        clockText(m_end), icon::schedule, [this] { pick(true); }, times);
    m_endField->setObjectName(QStringLiteral("shiftEnd"));
    pair->addWidget(new OfficeField(t.start, m_startField, times), 1);
    pair->addWidget(new OfficeField(t.end, m_endField, times), 1);
    auto *timesBlock = new QWidget(content);
    auto *timesColumn = new QVBoxLayout(timesBlock);
    timesColumn->setContentsMargins(0, 0, 0, 0);
    timesColumn->setSpacing(8);
    timesColumn->addWidget(times);
    m_hint = wrappedLabel(t.overnightHint, 13, 400, palette::officeSecondary, timesBlock);
    m_hint->setObjectName(QStringLiteral("shiftOvernight"));
    timesColumn->addWidget(m_hint);
    column->addWidget(timesBlock);

    m_note = settingsLineEdit(t.noteHint, content);
    m_note->setObjectName(QStringLiteral("shiftNote"));
    m_note->setText(shift ? memberText(*shift, "note") : QString());
    column->addWidget(new OfficeField(t.note, settingsFieldWithClear(m_note, content), content));

    OfficeDialogActions actions{.cancelLabel = t.cancel, .onSave = [this] { save(); }, .saveLabel = t.save};
    // A new shift has nothing to delete, so the button row gets a delete action only when a shift
    // was passed in.
    if (existing) {
        actions.deleteLabel = t.deleteAction;
        actions.onDelete = [this] { askDelete(); };
    }
    m_buttons = new OfficeDialogButtonRow(actions, this);
    m_buttons->setObjectName(QStringLiteral("shiftButtons"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new OfficeDialogBody(content, m_buttons, this));
    // Where its fields and buttons stand, for support logs and the end-to-end roads.
    new ScreenPlaces(this, QStringLiteral("shift dialog"), [](const QString &name) {
        return name.startsWith(u"shift") || name.startsWith(u"dialog");
    });
    // When open creates the dialog, no guard is around it yet, so this call settles only the hint;
    // open calls follow again once the guard is in place.
    follow();
}

// The note is trimmed so that spaces added at its ends do not count as an edit. Times are compared
// as the text shown.
Snapshot ShiftDialog::snapshot() const
{
    return Snapshot::list({clockText(m_start), clockText(m_end), m_note->text().trimmed()});
}

void ShiftDialog::setTimes(QTime start, QTime end)
{
    m_start = start;
    m_end = end;
    m_startField->setText(clockText(m_start));
    m_endField->setText(clockText(m_end));
    follow();
}

void ShiftDialog::follow()
{
    m_hint->setVisible(endsNextDay(m_start, m_end));
    // The action holds a QPointer, so it does nothing if the dialog is gone when the guard runs
    // it. save returns at once, and the co_return is what makes the lambda the coroutine that the
    // guard expects.
    if (UnsavedGuard *guard = UnsavedGuard::enclosing(this)) {
        QPointer<ShiftDialog> self(this);
        guard->setSaveAction([self]() -> QCoro::Task<> {
            if (self)
                self->save();
            co_return;
        });
    }
}

// Closes the dialog with the current values as its result. Without a navigator above the widget
// nothing happens.
void ShiftDialog::save()
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->popFromWith(this, Result{.start = m_start, .end = m_end, .note = m_note->text()});
}

// One coroutine serves both fields, with `end` telling which. The dialog may close while the time
// picker is open, so self is checked before any member is touched; a cancelled pick leaves both
// times alone. The other time is read after the wait, so it is the current one.
QCoro::Task<> ShiftDialog::pick(bool end)
{
    QPointer<ShiftDialog> self(this);
    const ScheduleL &t = scheduleL();
    // Named, not temporaries in the awaited call: GCC 12 mishandles those.
    const QTime initial = end ? m_end : m_start;
    const QString title = end ? t.end : t.start;
    const std::optional<QTime> picked = co_await pickTimeOfDay(this, initial, title);
    if (!self || !picked)
        co_return;
    if (end)
        setTimes(m_start, *picked);
    else
        setTimes(*picked, m_end);
}

QCoro::Task<> ShiftDialog::askDelete()
{
    const ScheduleL &t = scheduleL();
    ConfirmRequest question;
    question.title = t.deleteTitle;
    question.message = t.deleteMessage;
    question.confirmLabel = t.deleteAction;
    question.cancelLabel = t.cancel;
    // Built before the question is asked, with remove set so that the opener can tell it from a
    // save. The note is left empty, as it has no use in a deletion.
    const Result answer{.start = m_start, .end = m_end, .note = QString(), .remove = true};
    co_await askDeleteThenClose(this, std::move(question), answer);
}

QCoro::Task<std::optional<ShiftDialog::Result>> ShiftDialog::open(QWidget *context, QString title,
                                                                  std::optional<Json> shift)
{
    const ModalBuilder builder = [shift](QWidget *modal) -> QWidget * {
        auto *dialog = new ShiftDialog(shift);
        QPointer<ShiftDialog> live(dialog);
        // The guard calls back for snapshots on its own schedule, so it holds the dialog through a
        // QPointer and gets an empty Snapshot once the dialog is gone.
        auto *guard =
            new UnsavedGuard([live] { return live ? live->snapshot() : Snapshot(); }, {}, dialog, modal);
        // Must come after the guard has taken the dialog as its child: only then can
        // UnsavedGuard::enclosing find it and receive the save action.
        dialog->follow();
        return guard;
    };
    OfficeDialogOptions options;
    options.maxWidth = 480;
    co_return co_await showOfficeDialog<Result>(context, builder, title, options);
}

} // namespace velk::office
