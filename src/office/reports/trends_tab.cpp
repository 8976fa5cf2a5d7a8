/*
 * Builds the peak-hour figures and up to three groups of revenue bars. build first narrows the
 * hours to those with orders; the peak and the hourly bars both come from that narrowed list.
 * addBars then draws each group, with a label function as the only part that differs between them.
 */
#include "office/reports/trends_tab.h"

#include "i18n/reports_l.h"
#include "i18n/string_table.h"
#include "office/reports/report_context.h"
#include "office/reports/report_figures.h"
#include "office/reports/report_kit.h"

#include <algorithm>
#include <cmath>

namespace velk::office {

namespace {

using core::Json;

// The largest revenue of a list, starting from 0: a list of nothing but
// zero or negative revenues gives 0, and so empty bars.
double maxOf(const QList<Json> &entries)
{
    double most = 0;
    for (const Json &entry : entries)
        most = std::max(most, reportNumber(reportField(entry, "revenue")));
    return most;
}

// Floors the hour, so 9.7 counts as 9, and bounds it before the cast, since converting a double
// outside the qint64 range is undefined.
qint64 hourOf(const Json &entry)
{
    const double hour = reportNumber(reportField(entry, "hour"));
    return qint64(std::clamp(std::floor(hour), -1.0e9, 1.0e9));
}

void addBars(QList<ReportItem> &items, const QList<Json> &entries, const ReportContext &c,
             const std::function<QString(const Json &)> &labelOf)
{
    const double most = maxOf(entries);
    for (const Json &entry : entries) {
        items.append(reportBar(
            labelOf(entry), reportNumber(reportField(entry, "revenue")), most,
            reportMoney(reportField(entry, "revenue"), c),
            i18n::fmt(c.texts->nChecks, {{QStringLiteral("n"), reportCount(reportField(entry, "orders"))}})));
    }
}

} // namespace

ReportTab TrendsTab::build(const Json &document, const ReportContext &c)
{
    const i18n::ReportsL &t = *c.texts;
    const Json *ext = reportExt(document);
    if (!ext)
        return reportNoExt();
    QList<Json> hours;
    // Hours without orders are dropped before the peak is sought, so revenue recorded in such an
    // hour cannot become the peak.
    for (const Json &entry : reportListOf(reportField(*ext, "byHour"))) {
        if (reportNumber(reportField(entry, "orders")) > 0)
            hours.append(entry);
    }
    // Ends the whole tab, weekday and day bars included. It also guarantees that front() below has
    // an element.
    if (hours.isEmpty())
        return reportList({});

    // Only a strictly greater revenue takes the peak from an earlier hour.
    const Json *peak = &hours.front();
    // The peak is a pointer into hours, so that list must not be changed while the pointer is in
    // use.
    for (const Json &entry : hours) {
        if (reportNumber(reportField(entry, "revenue")) > reportNumber(reportField(*peak, "revenue")))
            peak = &entry;
    }
    // The end is simply the hour plus one: 23 reads 23:00–24:00. The hour is not padded here,
    // while the bar labels below turn 9 into "09:00".
    const qint64 peakHour = hourOf(*peak);
    QList<ReportItem> items{
        reportStats({{t.peakHour, QStringLiteral("%1:00\u2013%2:00").arg(peakHour).arg(peakHour + 1)},
                     {t.peakRevenue, reportMoney(reportField(*peak, "revenue"), c)}})};

    items.append(reportSection(t.byHourSection));
    addBars(items, hours, c, [](const Json &entry) {
        return QStringLiteral("%1:00").arg(hourOf(entry), 2, 10, QLatin1Char('0'));
    });

    items.append(reportSection(t.byWeekdaySection));
    addBars(items, reportListOf(reportField(*ext, "byWeekday")), c,
            [](const Json &entry) { return reportText(reportField(entry, "label")); });

    const QList<Json> days = reportListOf(reportField(*ext, "byDay"));
    // A single day would be one full-length bar with nothing to compare it to.
    if (days.size() > 1) {
        items.append(reportSection(t.byDaySection));
        // "2025-03-05" is shown as "05.03".
        addBars(items, days, c, [](const Json &entry) {
            const QString key = reportText(reportField(entry, "date"));
            return key.mid(8, 2) + u'.' + key.mid(5, 2);
        });
    }
    return reportList(std::move(items));
}

} // namespace velk::office
