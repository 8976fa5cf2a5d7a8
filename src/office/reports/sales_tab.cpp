/*
 * Lays out the sales tab from the report document, reading `sales` for the base figures and the
 * extended part, when there is one, for the overview and the employees' extra figures.
 * SalesTab::build() fixes the page: headline tiles, the note on the arrows, payment methods,
 * channels, employees, promotions. The helpers append to one item list, so the order of the calls
 * is the order on the page, and a section without rows adds no heading. Nothing is kept between
 * calls, and `context.texts` must be set.
 */
#include "office/reports/sales_tab.h"

#include "i18n/l.h"
#include "i18n/reports_l.h"
#include "i18n/string_table.h"
#include "office/reports/report_context.h"
#include "office/reports/report_figures.h"
#include "office/reports/report_kit.h"
#include "printing/payment_methods.h"

namespace velk::office {

namespace {

using core::Json;

// False for null or text as well as for zero and below, so one test decides whether a figure is
// worth printing.
bool above0(const Json &value)
{
    return value.is_number() && value.get<double>() > 0;
}

// Serves as the overview when there is no extended part: references can bind to it, and the
// lookups then end in the same is_object() tests as for an overview that was not sent.
const Json kNull;

ReportItem headline(const Json &sales, const Json *ext, const ReportContext &c)
{
    const i18n::ReportsL &t = *c.texts;
    const Json &overview = ext ? reportField(*ext, "overview") : kNull;
    const Json &current = reportField(overview, "current");
    // Without a current period in the overview, three tiles come from the plain sales figures. The
    // two sources name the number of checks differently: `orderCount` here, `orders` in the
    // overview.
    if (!current.is_object()) {
        return reportStats({{t.revenueLabel, reportMoney(reportField(sales, "revenue"), c)},
                            {t.checksLabel, reportCount(reportField(sales, "orderCount"))},
                            {t.averageCheckLabel, reportMoney(reportField(sales, "averageCheck"), c)}});
    }
    const Json &previous = reportField(overview, "previous");
    // A tile's change against the previous period; without that period the six tiles stay and just
    // lose their arrows.
    const auto arrow = [&](const char *key) -> std::optional<ReportDelta> {
        if (!previous.is_object())
            return std::nullopt;
        return reportDelta(reportField(current, key), reportField(previous, key), c);
    };
    // The changes are listed in the order of the tiles, so a tile added or moved needs the same
    // step in the second list. Discounts come last and carry no change.
    return reportStats({{t.revenueLabel, reportMoney(reportField(current, "revenue"), c)},
                        {t.checksLabel, reportCount(reportField(current, "orders"))},
                        {t.averageCheckLabel, reportMoney(reportField(current, "averageCheck"), c)},
                        {t.guestsLabel, reportCount(reportField(current, "guests"))},
                        {t.perGuestLabel, reportMoney(reportField(current, "perGuest"), c)},
                        {t.discountsLabel, reportMoney(reportField(current, "discounts"), c)}},
                       {arrow("revenue"), arrow("orders"), arrow("averageCheck"), arrow("guests"),
                        arrow("perGuest"), std::nullopt});
}

// Works in two passes: the first keeps the channels with takings and notes whether one charges a
// commission, the second prints them. The heading waits for the end of the first, when it is known
// whether the section is wanted.
void channels(QList<ReportItem> &items, const Json &sales, const ReportContext &c)
{
    const i18n::ReportsL &t = *c.texts;
    QList<Json> kept;
    bool commission = false;
    for (const Json &entry : reportListOf(reportField(sales, "byChannel"))) {
        if (!above0(reportField(entry, "gross")))
            continue;
        kept.append(entry);
        commission = commission || above0(reportField(entry, "commissionPercent"));
    }
    // A single channel without commission gets no section, while a single one with, say, 25
    // percent does; two or more are listed either way.
    if (kept.size() < 2 && !commission)
        return;
    items.append(reportSection(t.channelsSection));
    for (const Json &entry : kept) {
        const Json &label = reportField(entry, "label");
        QStringList parts;
        if (reportField(entry, "orders").is_number())
            parts.append(
                i18n::fmt(t.nChecks, {{QStringLiteral("n"), reportCount(reportField(entry, "orders"))}}));
        const Json &percent = reportField(entry, "commissionPercent");
        if (above0(percent)) {
            const Json &amount = reportField(entry, "commission");
            Json fee = amount;
            // A commission not sent as a number is worked out as gross less net: 100000 and 75000
            // give 25000. Whole amounts are subtracted as integers, which stays exact where
            // doubles would round, beyond 2^53. Gross is known to be a number here, since the
            // entry passed above0() in the first pass.
            if (!amount.is_number()) {
                const Json &gross = reportField(entry, "gross");
                const Json &net = reportField(entry, "net");
                fee = gross.is_number_integer() && net.is_number_integer()
                          ? Json(gross.get<qint64>() - net.get<qint64>())
                          : Json(gross.get<double>() - (net.is_number() ? net.get<double>() : 0.0));
            }
            parts.append(
                i18n::fmt(t.channelCommission,
                          {{QStringLiteral("gross"), reportMoneyIn(reportField(entry, "gross"), c)},
                           {QStringLiteral("percent"), reportFigures(reportCount(percent), c.language)},
                           {QStringLiteral("fee"), reportMoneyIn(fee, c)}}));
        }
        // A caption sent with the entry wins over the one looked up by key. The amount on the
        // right is the net; the gross shows only in the commission text.
        items.append(reportRow(label.is_string()
                                   ? reportText(label)
                                   : SalesTab::channelLabel(reportText(reportField(entry, "channel")), c),
                               reportMoney(reportField(entry, "net"), c),
                               parts.isEmpty() ? std::nullopt : std::optional(parts.join(kReportDot))));
    }
}

// `byEmployee` sets the rows and their order; the extended list only adds figures to them.
void employees(QList<ReportItem> &items, const Json &sales, const Json *ext, const ReportContext &c)
{
    const i18n::ReportsL &t = *c.texts;
    const QList<Json> rows = reportListOf(reportField(sales, "byEmployee"));
    if (rows.isEmpty())
        return;
    const QList<Json> extras = ext ? reportListOf(reportField(*ext, "employees")) : QList<Json>();
    items.append(reportSection(t.employeesSection));
    for (const Json &entry : rows) {
        const Json &name = reportField(entry, "name");
        const Json *match = nullptr;
        // Entries are matched by name and the first match wins. `match` points into `extras`,
        // which lives until the function ends. A row without a match keeps its checks, tips and
        // commission and leaves out the extended figures.
        for (const Json &extra : extras) {
            if (reportField(extra, "name") == name) {
                match = &extra;
                break;
            }
        }
        QStringList parts{
            i18n::fmt(t.nChecks, {{QStringLiteral("n"), reportCount(reportField(entry, "orders"))}})};
        if (match) {
            parts.append(i18n::fmt(
                t.averageCheckOf,
                {{QStringLiteral("amount"), reportMoneyIn(reportField(*match, "averageCheck"), c)}}));
            parts.append(
                i18n::fmt(t.guestsOf, {{QStringLiteral("n"), reportCount(reportField(*match, "guests"))}}));
            if (above0(reportField(*match, "discounts")))
                parts.append(i18n::fmt(
                    t.discountsOf,
                    {{QStringLiteral("amount"), reportMoneyIn(reportField(*match, "discounts"), c)}}));
        }
        if (above0(reportField(entry, "tips")))
            parts.append(i18n::fmt(
                t.tipsOf, {{QStringLiteral("amount"), reportMoneyIn(reportField(entry, "tips"), c)}}));
        if (above0(reportField(entry, "commission")))
            parts.append(i18n::fmt(t.commissionOf, {{QStringLiteral("amount"),
                                                     reportMoneyIn(reportField(entry, "commission"), c)}}));
        items.append(reportRow(reportText(name), reportMoney(reportField(entry, "revenue"), c),
                               parts.join(kReportDot)));
    }
}

} // namespace

QString SalesTab::channelLabel(const QString &channel, const ReportContext &context)
{
    const i18n::ReportsL &t = *context.texts;
    if (channel == u"pos")
        return t.channelPos;
    if (channel == u"yandex_eats")
        return t.channelYandexEats;
    if (channel == u"own_delivery")
        return t.channelOwnDelivery;
    if (channel == u"online")
        return t.channelOnline;
    return channel;
}

ReportTab SalesTab::build(const Json &document, const ReportContext &c)
{
    const i18n::ReportsL &t = *c.texts;
    const Json &sales = reportField(document, "sales");
    const Json *ext = reportExt(document);
    QList<ReportItem> items{headline(sales, ext, c)};

    const Json &overview = ext ? reportField(*ext, "overview") : kNull;
    const Json &previous = reportField(overview, "previous");
    // These are the conditions under which headline() compares periods, so the note goes only with
    // tiles that have something to compare with.
    if (reportField(overview, "current").is_object() && previous.is_object()) {
        items.append(reportNote(i18n::fmt(
            t.arrowsNote, {{QStringLiteral("revenue"), reportMoneyIn(reportField(previous, "revenue"), c)},
                           {QStringLiteral("orders"), reportCount(reportField(previous, "orders"))}})));
    }

    const QList<Json> methods = reportListOf(reportField(sales, "byPaymentMethod"));
    if (!methods.isEmpty()) {
        items.append(reportSection(t.paymentMethodsSection));
        const i18n::L &l = i18n::l(c.language);
        for (const Json &entry : methods) {
            // The method captions come from the general texts and the menu, not from the reports
            // texts used for the headings.
            items.append(reportRow(
                printing::paymentMethodLabel(l, reportText(reportField(entry, "method")), c.menu.get()),
                reportMoney(reportField(entry, "amount"), c)));
        }
    }

    channels(items, sales, c);
    employees(items, sales, ext, c);

    const QList<Json> promotions = reportListOf(reportField(sales, "promotions"));
    if (!promotions.isEmpty()) {
        items.append(reportSection(t.promotionsSection));
        for (const Json &entry : promotions) {
            items.append(reportRow(
                reportText(reportField(entry, "name")), reportMoney(reportField(entry, "revenue"), c),
                i18n::fmt(t.nPieces, {{QStringLiteral("n"), reportCount(reportField(entry, "quantity"))}})));
        }
    }
    return reportList(std::move(items));
}

} // namespace velk::office
