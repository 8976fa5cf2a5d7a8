/*
 * Sorts the document's products into one group per class and lays the groups out as a flat list of
 * items. Each class in the fixed table makes its own pass over the products, so inside a group
 * they keep the document's order. A group is a heading with its size, the class's advice and a row
 * per product.
 */
#include "office/reports/abc_tab.h"

#include "i18n/reports_l.h"
#include "i18n/string_table.h"
#include "office/reports/report_context.h"
#include "office/reports/report_figures.h"
#include "office/reports/report_kit.h"

namespace velk::office {

ReportTab AbcTab::build(const core::Json &document, const ReportContext &c)
{
    const i18n::ReportsL &t = *c.texts;
    const struct
    {
        const char *key;
        const QString &advice;
    } classes[] = {
        {"star", t.abcStar}, {"plowhorse", t.abcPlowhorse}, {"puzzle", t.abcPuzzle}, {"dog", t.abcDog}};
    const QList<core::Json> products = reportListOf(reportField(document, "products"));
    QList<ReportItem> items;
    for (const auto &group : classes) {
        // Pointers into products, which must stay unchanged while they are in use.
        QList<const core::Json *> members;
        for (const core::Json &product : products) {
            if (reportText(reportField(product, "class")) == QLatin1String(group.key))
                members.append(&product);
        }
        if (members.isEmpty())
            continue;
        // The group's first product names the class for the heading; if its label is not a string,
        // the key itself stands in, as "dog".
        const core::Json &label = reportField(*members.front(), "classLabel");
        const QString heading = label.is_string() ? reportText(label) : QString::fromLatin1(group.key);
        items.append(reportSection(heading + kReportDot + QString::number(members.size())));
        items.append(reportNote(group.advice));
        for (const core::Json *product : members) {
            // The quantity as received: a weighed 2.5 kg reads "2.5".
            QString sub =
                i18n::fmt(t.nPieces, {{QStringLiteral("n"), reportCount(reportField(*product, "quantity"))}});
            // A null percent leaves the quantity alone on the second line.
            const core::Json &percent = reportField(*product, "marginPercent");
            if (!percent.is_null())
                sub += kReportDot + reportPercentText(t.marginPercentOf, percent, c);
            items.append(reportRow(reportText(reportField(*product, "name")),
                                   reportMoney(reportField(*product, "margin"), c), sub));
        }
    }
    return reportList(std::move(items));
}

} // namespace velk::office
