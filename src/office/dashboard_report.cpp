/*
 * Turns the service's JSON answer into texts and numbers ready to draw. The constructor does the
 * whole job in one pass, reading through small lookup helpers that give a default where a value
 * cannot be used. The order of its steps matters: the currency is stored before money is
 * formatted, the revenue figure is added first and consulted again for the chart title, and the
 * categories' total is read before the product shares that divide by it.
 */
#include "office/dashboard_report.h"

#include "core/numbers/format.h"
#include "i18n/dashboard_l.h"

#include <cmath>

namespace velk::office {

namespace {

const Json &dashboardMember(const Json &object, const char *key)
{
    // A static null lets a miss be returned by reference; a local one would dangle. Looking a key
    // up in that null gives null again, so nested lookups need no checks of their own.
    static const Json none;
    if (!object.is_object())
        return none;
    const auto it = object.find(key);
    return it != object.end() ? *it : none;
}

double dashboardNumber(const Json &object, const char *key)
{
    const Json &value = dashboardMember(object, key);
    return value.is_number() ? value.get<double>() : 0;
}

// An empty string still counts as a text, so value_or at the callers steps in only for a missing
// or non-string value.
std::optional<QString> dashboardText(const Json &object, const char *key)
{
    const Json &value = dashboardMember(object, key);
    if (!value.is_string())
        return std::nullopt;
    return QString::fromStdString(value.get<std::string>());
}

QList<Json> dashboardList(const Json &answer, const char *key)
{
    QList<Json> out;
    const Json &list = dashboardMember(answer, key);
    if (list.is_array()) {
        for (const Json &row : list)
            out.append(row);
    }
    return out;
}

// Half away from zero; a value too large for a whole number stays as it is.
qint64 rounded(double value)
{
    return std::isfinite(value) ? std::llround(value) : 0;
}

QString percentOf(double part, double whole)
{
    if (whole == 0)
        return QStringLiteral("0%");
    // 125 of 1000 gives 12.5 and is shown as 13%.
    return QString::number(rounded(part / whole * 100)) + u'%';
}

} // namespace

DashboardReport::DashboardReport(const Json &answer, const QString &currency, const DashboardL &t,
                                 OfficeSize size)
    : m_currency(currency)
{
    const Json &figures = dashboardMember(answer, "kpis");
    const auto kpi = [&](const QString &label, const char *key, bool isMoney, bool lower) {
        const Json &pair = dashboardMember(figures, key);
        Kpi k{label, QString(), dashboardNumber(pair, "now"), dashboardNumber(pair, "prev"), lower};
        k.value = isMoney ? money(k.now) : QString::number(rounded(k.now));
        kpis.append(k);
    };
    // Revenue must stay first: the chart title reads it back as kpis.front(). The last flag marks
    // the figures where a fall is good, here discounts and cancellations.
    kpi(t.revenue, "revenue", true, false);
    kpi(t.checks, "checks", false, false);
    kpi(t.avgCheck, "avgCheck", true, false);
    kpi(t.discounts, "discounts", true, true);
    kpi(t.cancellations, "cancelled", false, true);

    const Json &hourly = dashboardMember(answer, "byHour");
    byHour = hourly.is_boolean() && hourly.get<bool>();
    const QString hourSuffix = byHour ? QStringLiteral(":00") : QString();
    // The three lists grow together, so one index serves a bar's amount, label and tooltip.
    for (const Json &bucket : dashboardList(answer, "buckets")) {
        const QString label = dashboardText(bucket, "label").value_or(QString());
        const double amount = dashboardNumber(bucket, "amount");
        amounts.append(amount);
        labels.append(label);
        tooltips.append(label + hourSuffix + QStringLiteral(" · ") + money(amount));
    }
    step = labelStep(int(amounts.size()), byHour, size);
    chartTitle = byHour ? t.salesByHour : t.revenueByDay;
    const std::optional<int> peak = peakOf(amounts);
    // peakOf returns an index even when all amounts are 0, so the revenue test keeps a peak out of
    // the title of a period without revenue.
    if (peak && kpis.front().now > 0)
        chartTitle += QStringLiteral(" · ") + t.peak + QStringLiteral(": ") + labels[*peak] + hourSuffix;

    for (const Json &row : dashboardList(answer, "payments")) {
        // A payment without a label shows its method as stored, and an empty text if that is
        // missing too.
        const QString label =
            dashboardText(row, "label").value_or(dashboardText(row, "method").value_or(QString()));
        payments.append({label, dashboardNumber(row, "amount")});
    }
    paymentsTotal = dashboardNumber(answer, "paymentsTotal");
    for (const Json &row : dashboardList(answer, "categories"))
        categories.append(
            {dashboardText(row, "name").value_or(QStringLiteral("-")), dashboardNumber(row, "revenue")});
    categoriesTotal = dashboardNumber(answer, "categoriesTotal");

    int position = 0;
    for (const Json &row : dashboardList(answer, "topProducts")) {
        const double revenue = dashboardNumber(row, "revenue");
        products.append({QString::number(++position), dashboardText(row, "name").value_or(QString()),
                         formatQty(dashboardNumber(row, "qty")), money(revenue),
                         percentOf(revenue, categoriesTotal)});
    }
    for (const Json &row : dashboardList(answer, "employees")) {
        const double checks = dashboardNumber(row, "checks");
        const double revenue = dashboardNumber(row, "revenue");
        // No checks counts as one: the average is then the revenue itself.
        const double divisor = checks == 0 ? 1 : checks;
        // Revenue of 1000 over 3 checks averages 333.33 and is rounded to 333 before it is
        // formatted.
        employees.append({dashboardText(row, "name").value_or(QStringLiteral("-")),
                          QString::number(rounded(checks)), money(double(rounded(revenue / divisor))),
                          money(revenue)});
    }

    const QList<Json> low = dashboardList(answer, "lowStock");
    lowStockTitle = t.lowStock;
    // The count covers the whole list, so with 12 items the title says 12 while 8 are shown.
    if (!low.isEmpty())
        lowStockTitle += QStringLiteral(" · ") + QString::number(low.size());
    for (qsizetype i = 0; i < low.size() && i < kLowStockShown; ++i) {
        const Json &item = low[i];
        const QString unit = dashboardText(item, "unit").value_or(QString());
        QString qty = formatQty(dashboardNumber(item, "qty"));
        if (!unit.isEmpty())
            qty += u' ' + unit;
        lowStock.append({dashboardText(item, "name").value_or(QString()), qty,
                         t.min + u' ' + formatQty(dashboardNumber(item, "min"))});
    }
}

int DashboardReport::labelStep(int bars, bool byHour, OfficeSize size)
{
    if (bars <= 14)
        return 1;
    if (!byHour)
        return 3;
    return size == OfficeSize::Phone ? 4 : 2;
}

std::optional<int> DashboardReport::peakOf(const QList<double> &amounts)
{
    std::optional<int> peak;
    for (int i = 0; i < amounts.size(); ++i) {
        // Strictly greater keeps the first of equal amounts: 5, 9, 9 gives index 1.
        if (!peak || amounts[i] > amounts[*peak])
            peak = i;
    }
    return peak;
}

QString DashboardReport::money(double minor) const
{
    return officeMoney(minor, m_currency);
}

} // namespace velk::office
