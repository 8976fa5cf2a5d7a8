/*
 * Turns the chosen period chip into concrete days, and from those into date-time bounds, labels
 * and a file name. days() is the base: range(), printedLabel() and fileName() each start from it
 * and take its empty result as all time. The current day is passed in, so calls that should agree
 * need the same `today`; localToday() supplies it from the clock.
 */
#include "office/reports/report_period_choice.h"

#include "i18n/reports_l.h"
#include "office/reports/report_figures.h"
#include "platform/clock.h"

namespace velk::office {

namespace {

QString dayMonth(QDate date)
{
    return date.toString(QStringLiteral("dd.MM"));
}

QString dayMonthYear(QDate date)
{
    return dayMonth(date) + u'.' + QString::number(date.year());
}

const QString kDash = QStringLiteral(" – ");

} // namespace

std::optional<ReportDays> ReportPeriodChoice::days(QDate today) const
{
    switch (period) {
    case ReportPeriod::Today:
        return ReportDays{today, today};
    case ReportPeriod::Yesterday:
        return ReportDays{today.addDays(-1), today.addDays(-1)};
    case ReportPeriod::Week:
        // Both ends count, so seven days step back by six: on 13.12.2026 the week is 07.12 –
        // 13.12. The month below steps back 29 for 30 days in the same way.
        return ReportDays{today.addDays(-6), today};
    case ReportPeriod::Month:
        return ReportDays{today.addDays(-29), today};
    case ReportPeriod::Custom:
        // With no range picked yet, the custom period falls back to today alone.
        return custom ? *custom : ReportDays{today, today};
    case ReportPeriod::All:
        break;
    }
    return std::nullopt;
}

std::optional<std::pair<QDateTime, QDateTime>> ReportPeriodChoice::range(QDate today) const
{
    const std::optional<ReportDays> covered = days(today);
    if (!covered)
        return std::nullopt;
    // The end is the midnight after the last day: for 07.12 – 13.12 it is the start of 14.12, so
    // the whole of the 13th falls inside.
    return std::pair{covered->first.startOfDay(), covered->last.addDays(1).startOfDay()};
}

QString ReportPeriodChoice::chipLabel(ReportPeriod chip, const i18n::ReportsL &t,
                                      const QString &language) const
{
    switch (chip) {
    case ReportPeriod::Today:
        return t.today;
    case ReportPeriod::Yesterday:
        return t.yesterday;
    case ReportPeriod::Week:
        return t.days7;
    case ReportPeriod::Month:
        return t.days30;
    case ReportPeriod::Custom:
        return custom ? reportFigures(dayMonth(custom->first) + kDash + dayMonth(custom->last), language)
                      : t.customRange;
    case ReportPeriod::All:
        break;
    }
    return t.allTime;
}

QString ReportPeriodChoice::printedLabel(QDate today, const i18n::ReportsL &t, const QString &language) const
{
    const std::optional<ReportDays> covered = days(today);
    if (!covered)
        return t.allTime;
    const QString first = dayMonthYear(covered->first);
    const QString last = dayMonthYear(covered->last);
    const QString dates = reportFigures(first == last ? first : first + kDash + last, language);
    // The custom chip's label is itself the dates, so going on to the last line would print them
    // twice.
    if (period == ReportPeriod::Custom)
        return dates;
    return chipLabel(period, t) + QStringLiteral(", ") + dates;
}

QString ReportPeriodChoice::fileName(QDate today) const
{
    const std::optional<ReportDays> covered = days(today);
    return QStringLiteral("velk-reports-") +
           (covered ? covered->first.toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("all")) +
           QStringLiteral(".xlsx");
}

QDate ReportPeriodChoice::localToday()
{
    return platform::Clock::instance().now().toLocalTime().date();
}

} // namespace velk::office
