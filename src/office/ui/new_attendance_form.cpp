/*
 * Collects an employee, a clock-in and an optional clock-out in a dialog and returns them to the
 * caller, sending nothing itself. The choices live in m_held: the drop-down and the two time
 * pickers write to it and then call follow(), which switches the save button and the guard's save
 * action together. The guard compares snapshot() texts to notice unsaved changes. open() wraps the
 * form in the guard and must call follow() once more, as the constructor runs before any guard
 * surrounds the form.
 */
#include "office/ui/new_attendance_form.h"

#include "core/numbers/format.h"
#include "core/service/wire_time.h"
#include "i18n/attendance_l.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/office_field.h"
#include "kit/office/office_picker_field.h"
#include "kit/office/settings_controls.h"
#include "kit/office_dialog.h"
#include "kit/office_dialog_body.h"
#include "kit/office_dialog_button_row.h"
#include "kit/screen_places.h"
#include "kit/unsaved_guard.h"
#include "office/stock_captions.h"
#include "office/ui/attendance_pick.h"

#include <QComboBox>
#include <QPointer>
#include <QVBoxLayout>

namespace velk::office {

NewAttendanceForm::NewAttendanceForm(Json staff, QDate day, QWidget *parent)
    : QWidget(parent)
    , m_staff(std::move(staff))
{
    setObjectName(QStringLiteral("newAttendanceForm"));
    const AttendanceL &t = attendanceL();
    m_held.clockedInAt = QDateTime(day, QTime(9, 0));
    // The first member is chosen to start with. An empty roster leaves the id empty, and canSave()
    // then keeps the form from being saved.
    if (m_staff.is_array() && !m_staff.empty())
        m_held.userId = memberText(m_staff[0], "id");

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    m_employee = settingsDropDown(content);
    m_employee->setObjectName(QStringLiteral("attendanceEmployee"));
    int held = -1;
    for (const Json &member : m_staff) {
        const QString id = memberText(member, "id");
        // The count before addItem() is the index this member is about to get. The held < 0 check
        // keeps the first match if an id occurs twice; with no match, -1 leaves nothing selected.
        if (id == m_held.userId && held < 0)
            held = m_employee->count();
        m_employee->addItem(memberText(member, "name"), id);
    }
    m_employee->setCurrentIndex(held);
    // Connected after the list is filled and the index set, because both can change the current
    // index, and follow() uses m_buttons, which is not created until further down.
    connect(m_employee, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 means no selection and leaves the held employee as it was.
        if (index >= 0)
            m_held.userId = m_employee->itemData(index).toString();
        follow();
    });
    column->addWidget(new OfficeField(t.employeeLabel, m_employee, content));

    m_in = new OfficePickerField(
        fmtDateTime(m_held.clockedInAt), icon::calendarToday, [this] { pickIn(); }, content);
    m_in->setObjectName(QStringLiteral("attendanceClockIn"));
    column->addWidget(new OfficeField(t.clockInLabel, m_in, content));
    m_out = new OfficePickerField(
        t.notClosedYet, icon::calendarToday, [this] { pickOut(); }, content);
    m_out->setObjectName(QStringLiteral("attendanceClockOut"));
    column->addWidget(new OfficeField(t.clockOutLabel, m_out, content));

    m_buttons = new OfficeDialogButtonRow(
        {.cancelLabel = t.cancel, .onSave = [this] { save(); }, .saveLabel = t.save}, this);
    m_buttons->setObjectName(QStringLiteral("attendanceButtons"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new OfficeDialogBody(content, m_buttons, this));
    // Where its fields and buttons stand, for support logs and the end-to-end roads.
    new ScreenPlaces(this, QStringLiteral("new attendance"), [](const QString &name) {
        return name.startsWith(u"attendance") || name.startsWith(u"dialog");
    });
    follow();
}

// One line each for employee, clock-in and clock-out. A dash stands for an unset clock-out, so
// picking one changes the text even when it equals the clock-in.
QString NewAttendanceForm::snapshot() const
{
    return m_held.userId + u'\n' + wire::localIso(m_held.clockedInAt) + u'\n' +
           (m_held.clockedOutAt ? wire::localIso(*m_held.clockedOutAt) : QStringLiteral("-"));
}

bool NewAttendanceForm::canSave() const
{
    return !m_held.userId.isEmpty();
}

// Has to run after each change to m_held. Without an enclosing guard just the button is updated.
void NewAttendanceForm::follow()
{
    if (KitButton *button = m_buttons->saveButton())
        button->setEnabled(canSave());
    if (UnsavedGuard *guard = UnsavedGuard::enclosing(this)) {
        QPointer<NewAttendanceForm> self(this);
        // An empty action tells the guard that saving is not possible now. The pointer check
        // covers an action the guard still holds after the form is gone.
        guard->setSaveAction(canSave() ? UnsavedGuard::SaveAction([self]() -> QCoro::Task<> {
            if (self)
                self->save();
            co_return;
        })
                                       : UnsavedGuard::SaveAction());
    }
}

void NewAttendanceForm::save()
{
    // Checked again here, since a save can be asked for by the button as well as by the guard.
    if (!canSave())
        return;
    // Closes the dialog with m_held as its result, which open() then returns.
    if (Navigator *navigator = Navigator::of(this))
        navigator->popFromWith(this, m_held);
}

QCoro::Task<> NewAttendanceForm::pickIn()
{
    const QDateTime start = m_held.clockedInAt;
    const std::optional<QDateTime> picked = co_await pickAttendanceField(this, m_in, start);
    // No answer from the picker leaves the held time untouched, and follow() is not needed.
    if (!picked)
        co_return;
    m_held.clockedInAt = *picked;
    follow();
}

QCoro::Task<> NewAttendanceForm::pickOut()
{
    // Starts from the clock-out picked earlier, else from the clock-in: with a clock-in at 09:00
    // and no clock-out yet, the picker opens on 09:00 of that day.
    const QDateTime start = m_held.clockedOutAt.value_or(m_held.clockedInAt);
    const std::optional<QDateTime> picked = co_await pickAttendanceField(this, m_out, start);
    if (!picked)
        co_return;
    m_held.clockedOutAt = *picked;
    follow();
}

QCoro::Task<std::optional<NewAttendanceForm::Result>> NewAttendanceForm::open(QWidget *context, Json staff,
                                                                              QDate day)
{
    // The roster and the day are captured by value, so the builder does not depend on the lifetime
    // of this function's parameters.
    const ModalBuilder builder = [staff, day](QWidget *modal) -> QWidget * {
        auto *form = new NewAttendanceForm(staff, day);
        QPointer<NewAttendanceForm> live(form);
        // The guard asks for the snapshot through a guarded pointer and gets an empty one if the
        // form has already been destroyed.
        auto *guard = new UnsavedGuard([live] { return live ? Snapshot(live->snapshot()) : Snapshot(); }, {},
                                       form, modal);
        form->follow();
        return guard;
    };
    co_return co_await showOfficeDialog<Result>(context, builder, attendanceL().addEntryTitle);
}

} // namespace velk::office
