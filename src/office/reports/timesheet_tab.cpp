/*
 * Lists attendance entries as rows of name, time worked and start to end. build reads both moments
 * of an entry, converts them with reportLocal and hands them to length; an end that cannot be read
 * is treated as a shift still open.
 */
#include "office/reports/timesheet_tab.h"

#include "core/numbers/format.h"
#include "i18n/reports_l.h"
#include "i18n/string_table.h"
#include "office/reports/report_context.h"
#include "office/reports/report_figures.h"
#include "office/reports/report_kit.h"

#include <algorithm>

namespace velk::office {

namespace {

using core::Json;

// Gives none for text that is not an ISO time, which lets build tell a missing moment from a real
// one.
std::optional<QDateTime> timesheetMoment(const Json &value, const ReportContext &c)
{
    const QDateTime at = QDateTime::fromString(reportText(value), Qt::ISODateWithMs);
    return at.isValid() ? std::optional(reportLocal(at, c)) : std::nullopt;
}

QString timesheetTime(const QDateTime &at, const ReportContext &c)
{
    return reportFigures(core::fmtDateTime(at), c.language);
}

} // namespace

QString TimesheetTab::length(const QDateTime &start, const QDateTime &end, const ReportContext &c)
{
    // Both parts are cut down, not rounded: 8 h 45 min 30 s is 31,530,000 ms, which gives 8 hours,
    // and 525 whole minutes leave 45.
    const qint64 ms = std::max<qint64>(0, start.msecsTo(end));
    const qint64 hours = ms / 3'600'000;
    const qint64 minutes = ms / 60'000 % 60;
    return i18n::fmt(c.texts->hoursMinutes, {{QStringLiteral("h"), QString::number(hours)},
                                             {QStringLiteral("m"), QString::number(minutes)}});
}

ReportTab TimesheetTab::build(const Json &document, const ReportContext &c)
{
    const Json &entries = reportArray(reportField(document, "timesheet"));
    QList<ReportItem> items;
    items.reserve(qsizetype(entries.size()));
    for (const Json &entry : entries) {
        const std::optional<QDateTime> start = timesheetMoment(reportField(entry, "clockedInAt"), c);
        // No end means the length runs to the context's now and the sub line closes with the
        // on-shift text.
        const std::optional<QDateTime> end = timesheetMoment(reportField(entry, "clockedOutAt"), c);
        // An entry whose start does not read has no length to show.
        const QString value = start ? length(*start, end.value_or(c.now), c) : QString();
        const QString sub = (start ? timesheetTime(*start, c) : QString()) + QStringLiteral(" - ") +
                            (end ? timesheetTime(*end, c) : c.texts->onShift);
        items.append(
            reportRow(reportText(reportField(entry, "userName")), reportPhrase(value, c.language), sub));
    }
    return reportList(std::move(items));
}

} // namespace velk::office
