/*
 * Shows one day's attendance entries and sends the changes made to them. load fetches the day into
 * m_entries and fillRows makes a row for each entry, whose callbacks come back with its index.
 * add, closeNow, edit and remove share one course: test m_busy, ask the user where needed, set
 * busy, send, then leave the outcome to settle. refresh draws the page from the members, so it has
 * to follow a change to them. Coroutines hold a QPointer to the page, since it can be destroyed
 * while they wait.
 */
#include "office/ui/attendance_screen.h"

#include "core/service/api_rejected.h"
#include "i18n/attendance_l.h"
#include "kit/confirm_action.h"
#include "kit/icons.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_divided_panel.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/plain_label.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "office/stock_captions.h"
#include "office/ui/attendance_entry_form.h"
#include "office/ui/attendance_row.h"
#include "office/ui/new_attendance_form.h"
#include "platform/clock.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velk::office {

namespace {

// What the page says of a failed request: the service's refusal, else that
// the personal shift works online only.
QString failureText(const std::exception &error)
{
    // An exception of another type than ApiRejected gives the offline text, whatever its cause.
    if (const auto *refused = dynamic_cast<const ApiRejected *>(&error))
        return refused->text();
    return attendanceL().offlineError;
}

QDateTime localNow()
{
    return platform::Clock::instance().now().toLocalTime();
}

} // namespace

AttendanceScreen::AttendanceScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : AttendanceScreen(std::move(api), std::move(user),
                       new BarButton(icon::addCircleOutline, attendanceL().addButton, {.light = true}),
                       parent)
{}

// The button is made by the public constructor because it is needed twice: in the base's footer
// actions and as m_add. The base is built before the members, so user.id is read before user is
// moved from; likewise m_api copies api before m_shifts takes it, which relies on their order in
// the class.
AttendanceScreen::AttendanceScreen(ServiceClient api, RosterUser user, BarButton *add, QWidget *parent)
    : OfficeLoadPage({.title = attendanceL().timesheetTitle,
                      .load =
                          [this] {
                              // Neither task is awaited: a QCoro task starts at once and runs on
                              // by itself, so the day and the roster load side by side.
                              load();
                              loadRoster();
                          },
                      .refreshName = QStringLiteral("attendanceRefresh"),
                      .userId = user.id,
                      .footerActions = {add}},
                     parent)
    , m_api(api)
    , m_shifts(std::move(api))
    , m_user(std::move(user))
    , m_day(localNow().date())
    , m_add(add)
{
    const AttendanceL &t = attendanceL();
    setObjectName(QStringLiteral("attendanceScreen"));
    // It loads on opening, on a change of day and after its own changes.
    refreshButton()->hide();
    m_add->setObjectName(QStringLiteral("attendanceAdd"));

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("attendanceDayBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(4);
    auto *previous = new OfficeIconButton(icon::chevronLeft, 24, rgba(palette::officeText), 20, bar);
    previous->setObjectName(QStringLiteral("attendancePreviousDay"));
    previous->setToolTip(t.previousDayTooltip);
    previous->setAccessibleName(t.previousDayTooltip);
    auto *next = new OfficeIconButton(icon::chevronRight, 24, rgba(palette::officeText), 20, bar);
    next->setObjectName(QStringLiteral("attendanceNextDay"));
    next->setToolTip(t.nextDayTooltip);
    next->setAccessibleName(t.nextDayTooltip);
    m_previous = previous;
    m_next = next;
    m_dayLabel = plainLabel(QString(), 16, 700, palette::officeText, bar);
    m_dayLabel->setObjectName(QStringLiteral("attendanceDay"));
    m_dayLabel->setAlignment(Qt::AlignCenter);
    m_dayLabel->setMinimumWidth(140);
    row->addStretch(1);
    row->addWidget(previous);
    row->addWidget(m_dayLabel);
    row->addWidget(next);
    row->addStretch(1);
    // Above the body, whatever it shows.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, bar);
    QPointer<AttendanceScreen> self(this);
    connect(previous, &QAbstractButton::clicked, this, [self] {
        if (self)
            self->moveDays(-1);
    });
    connect(next, &QAbstractButton::clicked, this, [self] {
        if (self)
            self->moveDays(1);
    });

    m_error = new OfficeLoadError(QString(), {}, body());
    m_error->setObjectName(QStringLiteral("attendanceError"));
    addState(QStringLiteral("error"), m_error);
    m_empty = wrappedLabel(t.emptyDay, 16, 400, palette::officeSecondary, body());
    m_empty->setObjectName(QStringLiteral("attendanceEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    addState(QStringLiteral("empty"), m_empty);
    m_panel = new OfficeDividedPanel;
    m_panel->setObjectName(QStringLiteral("attendancePanel"));
    m_list = new OfficeListBody({m_panel}, {}, body());
    m_list->setObjectName(QStringLiteral("attendanceList"));
    addState(QStringLiteral("list"), m_list);
    new ScreenPlaces(this);
    // Needs the widgets made above. With no entries, error or roster yet, it shows the loading
    // state and leaves Add off.
    refresh();
}

QCoro::Task<> AttendanceScreen::load()
{
    // Two quick presses of the next arrow may start loads 2 and 3. When the answer to 2 comes in,
    // m_generation is already 3, so that answer is dropped, and so is its failure.
    const quint64 generation = ++m_generation;
    const QString day = AttendanceLine::dayKey(m_day);
    m_errorText.reset();
    // With the old error cleared, this shows the loading state after a change of day, while a
    // reload of the same day keeps its present rows on screen until the answer comes.
    refresh();
    QPointer<AttendanceScreen> self(this);
    std::optional<QString> failure;
    Json answer;
    try {
        answer = co_await m_shifts.fetchAttendance(m_user.id, day);
    } catch (const std::exception &error) {
        failure = failureText(error);
    }
    if (!self || generation != m_generation)
        co_return;
    if (failure) {
        m_errorText = failure;
    } else {
        QList<AttendanceLine> entries;
        for (const Json &entry : answer) {
            // Items that are not objects are skipped, so the list may be shorter than the answer.
            // Row indexes count the kept entries, not the answer's items.
            if (entry.is_object())
                entries.append(AttendanceLine::fromJson(entry));
        }
        m_entries = entries;
        fillRows();
    }
    refresh();
}

QCoro::Task<> AttendanceScreen::loadRoster()
{
    QPointer<AttendanceScreen> self(this);
    Json answer;
    try {
        answer = co_await m_api.staff().list(m_user.id);
    } catch (const std::exception &) {
        co_return; // Add stays off; the page works without it.
    }
    if (!self)
        co_return;
    // An answer that is no object, or has no staff array, leaves m_staff as it was; on a first
    // load Add then stays off.
    const auto staff = answer.is_object() ? answer.find("staff") : answer.end();
    if (staff != answer.end() && staff->is_array())
        m_staff = *staff;
    refresh();
}

void AttendanceScreen::moveDays(int n)
{
    // Calendar days: a day of 23 or 25 hours never skips or repeats a date.
    m_day = m_day.addDays(n);
    // Without this the other day's entries would stand under the new date while the load runs. The
    // old row widgets remain until fillRows, but line gives null for their indexes meanwhile.
    m_entries.reset();
    load();
}

// The pointer leads into m_entries, so it is good only until the list is replaced or reset.
// Callers copy what they need before their first co_await.
const AttendanceLine *AttendanceScreen::line(int index) const
{
    if (!m_entries || index < 0 || index >= m_entries->size())
        return nullptr;
    return &(*m_entries)[index];
}

QCoro::Task<> AttendanceScreen::add()
{
    if (m_busy || !m_staff || m_staff->empty())
        co_return;
    const AttendanceL &t = attendanceL();
    QPointer<AttendanceScreen> self(this);
    // Copies, because the form stays open across a co_await, during which m_staff and m_day can be
    // replaced.
    const Json staff = *m_staff;
    const QDate day = m_day;
    const auto result = co_await NewAttendanceForm::open(this, staff, day);
    if (!self || !result)
        co_return;
    setBusy(true);
    // C++ allows no co_await inside a catch handler, so the failure is kept here and settle is
    // awaited after the try block. The other changes do the same.
    std::optional<QString> failure;
    try {
        co_await m_api.addAttendance(m_user.id, result->clockedInAt, result->clockedOutAt, result->userId);
    } catch (const std::exception &error) {
        failure = failureText(error);
    }
    if (!self)
        co_return;
    co_await self->settle(failure, t.entryAddedToast);
}

QCoro::Task<> AttendanceScreen::closeNow(int index)
{
    const AttendanceLine *entry = line(index);
    if (m_busy || !entry)
        co_return;
    const QString id = entry->id;
    QPointer<AttendanceScreen> self(this);
    setBusy(true);
    std::optional<QString> failure;
    try {
        // The clock-out is the time read now, with no dialog in between. No clock-in is passed,
        // unlike in edit.
        const AttendanceEnd end = AttendanceEnd::at(localNow());
        co_await m_api.editAttendance(m_user.id, end, id);
    } catch (const std::exception &error) {
        failure = failureText(error);
    }
    if (!self)
        co_return;
    co_await self->settle(failure, attendanceL().savedToast);
}

QCoro::Task<> AttendanceScreen::edit(int index)
{
    const AttendanceLine *entry = line(index);
    if (m_busy || !entry)
        co_return;
    // A copy of the whole line, as a reload or a change of day during the dialog would leave entry
    // dangling. The id sent below is therefore that of the entry the user opened, whatever the
    // index means by then.
    const AttendanceLine shown = *entry;
    QPointer<AttendanceScreen> self(this);
    const auto result =
        co_await AttendanceEntryForm::open(this, shown.name, shown.clockedInAt, shown.clockedOutAt);
    if (!self || !result)
        co_return;
    // Busy starts once the form has given a result, so a cancelled dialog has nothing to undo.
    // From here on, each path on which the page still exists must reach settle, or the rows stay
    // blocked.
    setBusy(true);
    std::optional<QString> failure;
    try {
        // Both keys always go: no clock-out reopens the entry.
        const AttendanceEnd end =
            result->clockedOutAt ? AttendanceEnd::at(*result->clockedOutAt) : AttendanceEnd::reopen();
        const std::optional<QDateTime> in = result->clockedInAt;
        co_await m_api.editAttendance(m_user.id, end, shown.id, in);
    } catch (const std::exception &error) {
        failure = failureText(error);
    }
    if (!self)
        co_return;
    co_await self->settle(failure, attendanceL().savedToast);
}

QCoro::Task<> AttendanceScreen::remove(int index)
{
    const AttendanceLine *entry = line(index);
    if (m_busy || !entry)
        co_return;
    const QString id = entry->id;
    const AttendanceL &t = attendanceL();
    QPointer<AttendanceScreen> self(this);
    ConfirmRequest question;
    question.title = t.deleteTitle;
    question.message = t.deleteMessage;
    question.confirmLabel = t.deleteAction;
    question.cancelLabel = t.cancel;
    question.danger = true;
    question.light = true;
    const bool confirmed = co_await confirmAction(this, std::move(question));
    // A refusal ends here, before busy is set and before anything is sent.
    if (!self || !confirmed)
        co_return;
    setBusy(true);
    std::optional<QString> failure;
    try {
        co_await m_api.deleteAttendance(m_user.id, id);
    } catch (const std::exception &error) {
        failure = failureText(error);
    }
    if (!self)
        co_return;
    co_await self->settle(failure, t.entryDeletedToast);
}

// A failure keeps the present rows, since no reload follows it. If the change succeeds but the
// reload fails, the success toast still shows and the page turns to the load error.
QCoro::Task<> AttendanceScreen::settle(std::optional<QString> failure, QString success)
{
    QPointer<AttendanceScreen> self(this);
    if (failure) {
        showVelkToast(this, *failure, ToastKind::Error);
        setBusy(false);
        co_return;
    }
    showVelkToast(this, success, ToastKind::Success);
    // Awaited before busy ends, so the old rows take no taps while their entries may be out of
    // date. The day loaded is m_day as it is now, which the arrows may have moved since the change
    // was sent.
    co_await load();
    if (self)
        self->setBusy(false);
}

// Existing rows are told one by one; Add gets its state from refresh, which reads m_busy and so
// must come after it is set.
void AttendanceScreen::setBusy(bool busy)
{
    m_busy = busy;
    for (AttendanceRow *row : std::as_const(m_rows))
        row->setBusy(busy);
    refresh();
}

void AttendanceScreen::fillRows()
{
    // deleteLater puts the deletion off until control is back in the event loop, so a row is not
    // destroyed while its own signal is still being handled.
    for (AttendanceRow *row : std::as_const(m_rows))
        row->deleteLater();
    m_rows.clear();
    if (!m_entries)
        return;
    QPointer<AttendanceScreen> self(this);
    // The callbacks carry the index, not the entry, so rows and m_entries must keep the same
    // order. load sets the entries and calls this with no wait in between.
    for (int i = 0; i < m_entries->size(); ++i) {
        AttendanceRow::Actions actions{.edit =
                                           [self, i] {
                                               if (self)
                                                   self->edit(i);
                                           },
                                       .closeNow =
                                           [self, i] {
                                               if (self)
                                                   self->closeNow(i);
                                           },
                                       .remove =
                                           [self, i] {
                                               if (self)
                                                   self->remove(i);
                                           }};
        auto *row = new AttendanceRow((*m_entries)[i], std::move(actions), m_panel);
        // After a change, settle reloads while m_busy is still true, so new rows must start
        // blocked; the setBusy(false) that follows frees them.
        row->setBusy(m_busy);
        m_panel->rows()->addWidget(row);
        m_rows.append(row);
    }
}

void AttendanceScreen::refresh()
{
    // The arrows follow the reading direction: previous points back.
    const bool rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft;
    // The members are typed as QAbstractButton, but the constructor makes both as
    // OfficeIconButton, which this cast relies on.
    static_cast<OfficeIconButton *>(m_previous)->setGlyph(rtl ? icon::chevronRight : icon::chevronLeft);
    static_cast<OfficeIconButton *>(m_next)->setGlyph(rtl ? icon::chevronLeft : icon::chevronRight);
    m_dayLabel->setText(AttendanceLine::dayLabel(m_day));
    QPointer<AttendanceScreen> self(this);
    // Add takes taps only with a roster at hand and no change under way; otherwise it gets an
    // empty function.
    m_add->setOnTap(m_staff && !m_busy ? std::function<void()>([self] {
        if (self)
            self->add();
    })
                                       : std::function<void()>());
    // The error is tested first because m_entries may still hold the list from before a failed
    // reload. After that, no value means still loading, while an empty list means a day without
    // entries.
    if (m_errorText) {
        showPanel(m_error, *m_errorText, [self] {
            if (self)
                self->load();
        });
    } else if (!m_entries) {
        showLoading();
    } else if (m_entries->isEmpty()) {
        showState(m_empty);
    } else {
        showState(m_list);
    }
    // What the page shows, for support logs and the end-to-end roads.
    QStringList said{AttendanceLine::dayKey(m_day), showing()};
    for (const AttendanceLine &entry : m_entries.value_or(QList<AttendanceLine>()))
        said.append(entry.name + QStringLiteral(" · ") + entry.times(attendanceL().notClosedYet));
    const QString text = said.join(QStringLiteral(" | "));
    // refresh runs several times for one change, so a line is logged only when the text differs
    // from the last one.
    if (text != m_logged) {
        m_logged = text;
        qCInfo(lcScreen).noquote() << "attendance:" << text;
    }
}

} // namespace velk::office
