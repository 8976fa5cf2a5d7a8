/*
 * Lets the user correct one attendance entry's clock-in and clock-out in a dialog. open builds the
 * form inside an UnsavedGuard and waits for the dialog, and save hands m_held to the navigator as
 * its result. m_held is the one working copy: the two picks write to it, the clear action on the
 * clock-out empties that half, and snapshot turns it into text for the guard. Each pick waits on a
 * further dialog, so the form may be gone when the pick resumes.
 */
#include "office/ui/attendance_entry_form.h"

#include "core/numbers/format.h"
#include "core/service/wire_time.h"
#include "i18n/attendance_l.h"
#include "kit/icons.h"
#include "kit/navigator.h"
#include "kit/office/office_field.h"
#include "kit/office/office_picker_field.h"
#include "kit/office_dialog.h"
#include "kit/office_dialog_body.h"
#include "kit/office_dialog_button_row.h"
#include "kit/unsaved_guard.h"
#include "office/ui/attendance_pick.h"
#include "platform/clock.h"

#include <QPointer>
#include <QVBoxLayout>

namespace velk::office {

AttendanceEntryForm::AttendanceEntryForm(QDateTime clockedInAt, std::optional<QDateTime> clockedOutAt,
                                         QWidget *parent)
    : QWidget(parent)
    , m_held{std::move(clockedInAt), std::move(clockedOutAt)}
{
    setObjectName(QStringLiteral("attendanceEntryForm"));
    const AttendanceL &t = attendanceL();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_in = new OfficePickerField(
        fmtDateTime(m_held.clockedInAt), icon::calendarToday, [this] { pickIn(); }, content);
    m_in->setObjectName(QStringLiteral("attendanceClockIn"));
    column->addWidget(new OfficeField(t.clockInLabel, m_in, content));
    m_out = new OfficePickerField(
        QString(), icon::calendarToday, [this] { pickOut(); }, content);
    m_out->setObjectName(QStringLiteral("attendanceClockOut"));
    column->addWidget(new OfficeField(t.clockOutLabel, m_out, content));
    showOut();

    m_buttons = new OfficeDialogButtonRow(
        {.cancelLabel = t.cancel, .onSave = [this] { save(); }, .saveLabel = t.save}, this);
    m_buttons->setObjectName(QStringLiteral("attendanceButtons"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new OfficeDialogBody(content, m_buttons, this));
}

// A missing clock-out is written as "-", so taking the clock-out away or setting one changes the
// text the guard is given.
QString AttendanceEntryForm::snapshot() const
{
    return wire::localIso(m_held.clockedInAt) + u'\n' +
           (m_held.clockedOutAt ? wire::localIso(*m_held.clockedOutAt) : QStringLiteral("-"));
}

// Has to run after each change to m_held.clockedOutAt, because the field holds plain text with no
// link to the value. An open entry gets an empty clear action, as there is nothing to take away.
void AttendanceEntryForm::showOut()
{
    if (!m_held.clockedOutAt) {
        m_out->setText(attendanceL().notClosedYet);
        m_out->setClear({});
        return;
    }
    m_out->setText(fmtDateTime(*m_held.clockedOutAt));
    m_out->setClear([this] {
        m_held.clockedOutAt.reset();
        showOut();
    });
}

void AttendanceEntryForm::save()
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->popFromWith(this, m_held);
}

QCoro::Task<> AttendanceEntryForm::pickIn()
{
    const QDateTime start = m_held.clockedInAt;
    const std::optional<QDateTime> picked = co_await pickAttendanceField(this, m_in, start);
    if (!picked)
        co_return;
    // Needs no test of the form itself: pickAttendanceField gives none once the form has closed,
    // and it has already put the new text in m_in.
    m_held.clockedInAt = *picked;
}

QCoro::Task<> AttendanceEntryForm::pickOut()
{
    QPointer<AttendanceEntryForm> self(this);
    const QDateTime start = m_held.clockedOutAt.value_or(platform::Clock::instance().now().toLocalTime());
    const std::optional<QDateTime> picked = co_await pickAttendanceMoment(this, start);
    // pickAttendanceMoment does not watch the form, so that is done here before m_held is touched.
    // A cancelled pick keeps the old clock-out, or leaves the entry open.
    if (!self || !picked)
        co_return;
    m_held.clockedOutAt = *picked;
    showOut();
}

QCoro::Task<std::optional<AttendanceEntryForm::Result>>
AttendanceEntryForm::open(QWidget *context, QString name, QDateTime clockedInAt,
                          std::optional<QDateTime> clockedOutAt)
{
    const ModalBuilder builder = [clockedInAt, clockedOutAt](QWidget *modal) -> QWidget * {
        auto *form = new AttendanceEntryForm(clockedInAt, clockedOutAt);
        // The guard's two callbacks hold a QPointer, so a call after the form is destroyed gives
        // an empty Snapshot or saves nothing.
        QPointer<AttendanceEntryForm> live(form);
        const UnsavedGuard::SaveAction save = [live]() -> QCoro::Task<> {
            if (live)
                live->save();
            co_return;
        };
        return new UnsavedGuard([live] { return live ? Snapshot(live->snapshot()) : Snapshot(); }, save, form,
                                modal);
    };
    co_return co_await showOfficeDialog<Result>(context, builder, name);
}

} // namespace velk::office
