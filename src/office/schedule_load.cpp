/*
 * Fetches one week of staff and shifts, keeps the last good answer, and sends shift changes that
 * end in a fresh fetch. Moving to another week sets the start day first and then loads; a save or
 * delete passes its outcome to afterWrite(), which loads again or reports the failure. The object
 * may be deleted while a request is awaited, so code that uses members after such a wait first
 * tests a QPointer. A counter raised by each permitted load decides whose answer may be applied.
 */
#include "office/schedule_load.h"

#include "core/service/api_rejected.h"
#include "core/service/report_requests.h"
#include "office/office_rules.h"
#include "office/schedule_week.h"
#include "platform/clock.h"
#include "shell/business_day.h"

#include <QPointer>

namespace velk::office {

namespace {

// A list of the answer: absent or null is empty, anything else but a list
// fails the read.
QList<Json> scheduleList(const Json &answer, const char *key)
{
    QList<Json> out;
    const auto it = answer.find(key);
    if (it == answer.end() || it->is_null())
        return out;
    // A throw from here is caught in load(), so a malformed list counts as a failed load and the
    // data held stays as it was.
    for (const Json &row : json::reqArray(*it, key))
        out.append(row);
    return out;
}

} // namespace

// The clock is kept by reference and must outlive this object. Nothing is requested here, so the
// staff stays unset until a load succeeds.
ScheduleLoad::ScheduleLoad(ServiceClient api, RosterUser user, const platform::Clock &clock, Texts texts,
                           QObject *parent)
    : QObject(parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_clock(clock)
    , m_texts(std::move(texts))
    , m_weekStart(currentWeekStart(clock))
{}

QString ScheduleLoad::today() const
{
    return shell::tashkentDayKey(m_clock.now());
}

QStringList ScheduleLoad::days() const
{
    return weekDays(m_weekStart);
}

QString ScheduleLoad::failureText(const std::exception_ptr &failure) const
{
    // Rethrown only to sort it by type: a refusal shows the service's own text, and everything
    // else, the errors thrown in this class included, reads as no connection.
    try {
        std::rethrow_exception(failure);
    } catch (const ApiRejected &refused) {
        return refused.text();
    } catch (...) {
        return m_texts.noConnection;
    }
}

QCoro::Task<> ScheduleLoad::load()
{
    if (!officeCan(m_user, QString::fromLatin1(kPermission))) {
        m_error = m_texts.noAccess;
        emit changed();
        co_return;
    }
    QPointer self(this);
    // After the wait, a load goes on only if its number still equals m_loads. If week A took 1 and
    // week B then took 2, A's answer finds 2 and stops.
    const quint64 number = ++m_loads;
    m_busy = true;
    m_error.reset();
    emit changed();

    // The lists are read into locals, so a good staff list followed by a malformed shift list
    // changes no member.
    std::optional<Json> answer;
    QList<Json> staff;
    QList<Json> shifts;
    std::exception_ptr thrown;
    try {
        const std::optional<WeekSpan> span = weekSpan(m_weekStart);
        if (!span)
            throw std::runtime_error("no week");
        Json got = co_await ReportRequests(m_api).schedule(span->from, span->to, m_user.id);
        answer = std::move(got);
        staff = scheduleList(*answer, "staff");
        shifts = scheduleList(*answer, "shifts");
    } catch (...) {
        // Kept for later, so that the failure of an outdated load meets the same test as an answer
        // and is dropped too.
        thrown = std::current_exception();
    }
    // A later load (another week, a refresh) has the say; a page closed
    // meanwhile took this object with it.
    if (!self || number != m_loads)
        co_return;
    const std::optional<QString> failure = thrown ? std::optional(failureText(thrown)) : std::nullopt;
    if (failure) {
        if (m_staff)
            emit failed(*failure);
        else
            m_error = failure;
    } else {
        // Indexed before the moves below, which leave the local lists without their rows.
        m_byUserDay = shiftsByUserDay(staff, shifts);
        m_staff = std::move(staff);
        m_shifts = std::move(shifts);
    }
    m_busy = false;
    emit changed();
}

QCoro::Task<> ScheduleLoad::goWeek(int weeks)
{
    // If the key cannot be moved, the week stays and is simply loaded again. With -1, "2026-12-07"
    // becomes "2026-11-30".
    if (const std::optional<QString> moved = shell::addDayKeys(m_weekStart, 7 * weeks))
        m_weekStart = *moved;
    co_await load();
}

QCoro::Task<> ScheduleLoad::goToday()
{
    // Read from the clock anew, so a page left open into another week goes to the current one.
    m_weekStart = currentWeekStart(m_clock);
    co_await load();
}

// The arguments are taken by value: they live in the coroutine's frame, while a reference to a
// caller's temporary could dangle after the first wait.
QCoro::Task<> ScheduleLoad::save(QString staffId, QString day, std::optional<QString> shiftId, QTime start,
                                 QTime end, QString note)
{
    QPointer self(this);
    m_busy = true;
    emit changed();
    std::exception_ptr thrown;
    try {
        const std::optional<ShiftWrite> times = shiftWrite(day, start, end, note);
        if (!times)
            throw std::runtime_error("no day");
        ReportRequests requests(m_api);
        const QString noteText = times->note.value_or(QString());
        if (shiftId)
            co_await requests.updateScheduleShift(times->endAt, *shiftId, noteText, times->startAt,
                                                  m_user.id);
        else
            co_await requests.createScheduleShift(times->endAt, noteText, staffId, times->startAt, m_user.id);
    } catch (...) {
        // C++ allows no co_await inside a handler, so the exception is carried out of it to reach
        // afterWrite().
        thrown = std::current_exception();
    }
    if (!self)
        co_return;
    // A named value: GCC 12 frees a temporary made inside the wait twice.
    const std::optional<QString> failure = thrown ? std::optional(failureText(thrown)) : std::nullopt;
    co_await afterWrite(failure);
}

QCoro::Task<> ScheduleLoad::remove(QString shiftId)
{
    QPointer self(this);
    m_busy = true;
    emit changed();
    std::exception_ptr thrown;
    try {
        // m_shifts is not edited here; the shown week changes only through the load that follows.
        co_await ReportRequests(m_api).deleteScheduleShift(shiftId, m_user.id);
    } catch (...) {
        thrown = std::current_exception();
    }
    if (!self)
        co_return;
    // A named value: GCC 12 frees a temporary made inside the wait twice.
    const std::optional<QString> failure = thrown ? std::optional(failureText(thrown)) : std::nullopt;
    co_await afterWrite(failure);
}

QCoro::Task<> ScheduleLoad::afterWrite(std::optional<QString> failure)
{
    // On success the busy flag stays set for load() to clear, so the page is busy without a gap.
    // After a failure no load follows, so it is cleared below.
    if (!failure) {
        co_await load();
        co_return;
    }
    emit failed(*failure);
    m_busy = false;
    emit changed();
}

} // namespace velk::office
