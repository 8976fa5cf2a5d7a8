/*
 * Opens or closes a user's personal shift on the service in two steps, reading the summary first
 * and then clocking in or out as the user confirms. The summary's openSince alone decides the
 * direction, and the same reader serves the tools page when it asks for the status. Failures are
 * turned into text inside the handlers and shown only after the screen has been checked.
 */
#include "till/ui/shift/personal_shift_action.h"

#include "core/json.h"
#include "core/numbers/format.h"
#include "core/service/api_rejected.h"
#include "i18n/attendance_l.h"
#include "i18n/string_table.h"
#include "kit/confirm_action.h"
#include "kit/toast_handle.h"
#include "platform/clock.h"
#include "till/shift/worked_time.h"

#include <QPointer>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace velk::till {

namespace {

// The service's refusal in its own words; anything else means it was not
// heard, and the personal shift needs it.
QString failureText(const std::exception &failure)
{
    // The pointer form of dynamic_cast gives null for other exception types, which then fall
    // through to the offline text.
    if (const auto *rejected = dynamic_cast<const ApiRejected *>(&failure))
        return rejected->text();
    return attendanceL().offlineError;
}

QString nowText()
{
    return fmtDateTime(Clock::instance().now().toLocalTime());
}

// The summary's `openSince`: none when null or absent; a value that is not a
// readable moment makes the answer unreadable, like any wrong type.
std::optional<QDateTime> openSinceOf(const Json &summary)
{
    const std::optional<QString> since = json::opt<QString>(summary, "openSince");
    if (!since)
        return std::nullopt;
    // The text is parsed with its own offset and converted afterwards: a moment ending in
    // T08:30:00Z becomes 11:30 on a till at UTC+3.
    const QDateTime at = QDateTime::fromString(*since, Qt::ISODateWithMs);
    if (!at.isValid())
        throw JsonShapeError("openSince: not a moment");
    return at.toLocalTime();
}

} // namespace

QCoro::Task<std::optional<QDateTime>> fetchPersonalOpenSince(ShiftRequests api, RosterUser user)
{
    co_return openSinceOf(co_await api.personalSummary(user.id));
}

QCoro::Task<> personalShiftAction(QWidget *context, ShiftRequests api, std::function<void()> onDone,
                                  RosterUser user)
{
    QPointer<QWidget> screen(context);
    const AttendanceL &t = attendanceL();

    // Declared outside the try because the question below still needs the summary for the worked
    // time.
    Json summary;
    bool open = false;
    std::optional<QString> failed;
    try {
        summary = co_await api.personalSummary(user.id);
        // Read inside the try, so an unreadable openSince is reported as a failure. Taking it for
        // a closed shift would offer a clock-in to someone already clocked in.
        open = openSinceOf(summary).has_value();
    } catch (const std::exception &failure) {
        failed = failureText(failure);
    }
    if (!screen)
        co_return;
    if (failed) {
        showVelkToast(screen, *failed, ToastKind::Error);
        co_return;
    }

    ConfirmRequest question;
    if (open) {
        const int minutes = WorkedTime::minutes(summary);
        // Formatted in two stages: hours and minutes fill one template, and the finished text then
        // fills the `hours` place of the question.
        const QString worked =
            fmt(t.hoursMinutesTemplate, {{u"h"_s, QString::number(WorkedTime::hours(minutes))},
                                         {u"m"_s, QString::number(WorkedTime::restMinutes(minutes))}});
        question = {.title = t.closePersonalShift,
                    .message = fmt(t.closeConfirmTemplate, {{u"hours"_s, worked}}),
                    .confirmLabel = t.closeShiftConfirm,
                    .cancelLabel = t.cancel,
                    .danger = true};
    } else {
        question = {.title = t.openPersonalShift,
                    .message = t.personalShiftNotOpen,
                    .confirmLabel = t.openAction,
                    .cancelLabel = t.cancel};
    }
    const bool confirmed = co_await confirmAction(screen, question);
    if (!screen || !confirmed)
        co_return;

    failed.reset();
    try {
        // Acts on the state the question was asked about and does not fetch it again, so the
        // request is the one the user confirmed.
        if (open)
            co_await api.clockOut(user.id);
        else
            co_await api.clockIn(user.id);
    } catch (const std::exception &failure) {
        failed = failureText(failure);
    }
    if (!screen)
        co_return;
    if (failed) {
        showVelkToast(screen, *failed, ToastKind::Error);
        co_return;
    }
    // The time shown is this till's clock when the answer arrived, not a moment taken from the
    // service's reply.
    showVelkToast(screen, fmt(open ? t.closedAtTemplate : t.openedAtTemplate, {{u"time"_s, nowText()}}));
    if (onDone)
        onDone();
}

} // namespace velk::till
