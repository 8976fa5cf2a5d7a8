/*
 * Lists the dishes in the document's order with their average time as the value, below one
 * explaining note. The count is on every second line; the target and the share of orders over it
 * join it when the dish has a target, and the colour depends on the same condition.
 */
#include "office/reports/kitchen_tab.h"

#include "i18n/reports_l.h"
#include "i18n/string_table.h"
#include "office/reports/report_context.h"
#include "office/reports/report_figures.h"
#include "office/reports/report_kit.h"

#include <QStringList>

namespace velk::office {

namespace {

using core::Json;

QString kitchenFigure(const QString &text, const Json &number)
{
    return i18n::fmt(text, {{QStringLiteral("n"), reportCount(number)}});
}

} // namespace

ReportTab KitchenTab::build(const Json &document, const ReportContext &c)
{
    const i18n::ReportsL &t = *c.texts;
    const Json *ext = reportExt(document);
    if (!ext)
        return reportNoExt();
    const Json &dishes = reportArray(reportField(*ext, "kitchen"));
    if (dishes.empty())
        return reportList({});
    QList<ReportItem> items{reportNote(t.kitchenNote)};
    // One item per dish and the note.
    items.reserve(qsizetype(dishes.size()) + 1);
    for (const Json &dish : dishes) {
        const Json &average = reportField(dish, "averageMinutes");
        const Json &norm = reportField(dish, "norm");
        QStringList sub{kitchenFigure(t.nPieces, reportField(dish, "count"))};
        // Unset means no special colour. With a target of 12, an average of 12 leaves it unset and
        // 12.5 turns it red.
        std::optional<QRgb> colour;
        // Without a target a share over it has no meaning, so both figures are left out together.
        if (reportPresent(norm)) {
            sub.append(kitchenFigure(t.normMinutes, norm));
            sub.append(reportPercentText(t.overNorm, reportField(dish, "overNormPercent"), c));
            // Only figures the service sent compare: a missing average is
            // never over the target.
            if (average.is_number() && norm.is_number() && average.get<double>() > norm.get<double>())
                colour = kReportRed;
        }
        items.append(reportRow(reportText(reportField(dish, "name")),
                               reportPhrase(kitchenFigure(t.minutes, average), c.language),
                               sub.join(kReportDot), colour));
    }
    return reportList(std::move(items));
}

} // namespace velk::office
