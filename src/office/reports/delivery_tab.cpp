/*
 * Shows the period's delivery totals as tiles and then one row per courier in the document's
 * order. The total works as a gate: at 0 the couriers are not looked at and the list is empty. A
 * courier's second line is gathered from up to three figures, each tested on its own.
 */
#include "office/reports/delivery_tab.h"

#include "i18n/reports_l.h"
#include "i18n/string_table.h"
#include "office/reports/report_context.h"
#include "office/reports/report_figures.h"
#include "office/reports/report_kit.h"

#include <QStringList>

namespace velk::office {

namespace {

using core::Json;

// Puts a number from the document into a text at its n; the couriers' figures all go through here.
QString deliveryFigure(const QString &text, const Json &number)
{
    return i18n::fmt(text, {{QStringLiteral("n"), reportCount(number)}});
}

} // namespace

ReportTab DeliveryTab::build(const Json &document, const ReportContext &c)
{
    const i18n::ReportsL &t = *c.texts;
    const Json *ext = reportExt(document);
    if (!ext)
        return reportNoExt();
    const Json &delivery = reportField(*ext, "delivery");
    const Json &couriers = reportArray(reportField(delivery, "byCourier"));
    // A total that is missing or not a number counts as no deliveries.
    if (reportNumber(reportField(delivery, "total")) == 0)
        return reportList({});
    QList<ReportItem> items{
        reportStats({{t.deliveriesLabel, reportCount(reportField(delivery, "total"))},
                     {t.deliveredLabel, reportCount(reportField(delivery, "delivered"))},
                     {t.inTransitNowLabel, reportCount(reportField(delivery, "active"))}}),
        reportSection(t.byCourierHeading)};
    // The 2 is the tiles and the heading above the couriers.
    items.reserve(qsizetype(couriers.size()) + 2);
    for (const Json &courier : couriers) {
        QStringList sub;
        const Json &active = reportField(courier, "active");
        // A courier with nothing on the way gets no such part rather than a 0.
        if (reportNumber(active) > 0)
            sub.append(deliveryFigure(t.inTransit, active));
        const Json &dispatch = reportField(courier, "averageDispatchMinutes");
        // Either average may be missing without the other, so a row can show dispatch minutes and
        // no transit minutes.
        if (reportPresent(dispatch))
            sub.append(deliveryFigure(t.dispatchMinutes, dispatch));
        const Json &transit = reportField(courier, "averageTransitMinutes");
        if (reportPresent(transit))
            sub.append(deliveryFigure(t.transitMinutes, transit));
        // An empty second line still shows on the page (the PDF leaves it out).
        items.append(reportRow(
            reportText(reportField(courier, "name")),
            reportPhrase(deliveryFigure(t.deliveredCount, reportField(courier, "delivered")), c.language),
            sub.join(kReportDot)));
    }
    return reportList(std::move(items));
}

} // namespace velk::office
