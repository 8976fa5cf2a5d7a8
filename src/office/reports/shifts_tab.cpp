/*
 * Makes one row per shift: opening and closing times, the drawer's balance, a line of details and,
 * where the user may act, a tap handler. ShiftActionPlan uses the same static helpers for the
 * business day, moments and closed days, so a change to one of them moves both. A time that does
 * not read counts as absent, and without a closing time the shift is shown as open.
 */
#include "office/reports/shifts_tab.h"

#include "core/numbers/format.h"
#include "i18n/reports_l.h"
#include "i18n/string_table.h"
#include "office/reports/report_context.h"
#include "office/reports/report_figures.h"
#include "office/reports/report_kit.h"
#include "shell/business_day.h"

#include <algorithm>
#include <cmath>

namespace velk::office {

namespace {

using core::Json;

// The cashier's count less what the system expected, in whole minor units;
// none unless both are numbers.
std::optional<qint64> differenceOf(const Json &shift)
{
    const Json &counted = reportField(shift, "closingCash");
    const Json &expected = reportField(shift, "expectedCash");
    if (!counted.is_number() || !expected.is_number())
        return std::nullopt;
    // Two integers are subtracted exactly: 150000 counted against 152500 expected gives -2500, a
    // shortage of 2500.
    if (counted.is_number_integer() && expected.is_number_integer())
        return counted.get<qint64>() - expected.get<qint64>();
    const double difference = counted.get<double>() - expected.get<double>();
    // A NaN would pass through the clamp below unchanged, and rounding it gives no defined number.
    if (!std::isfinite(difference))
        return std::nullopt;
    // llround() has no defined result outside the 64-bit range, which ends near 9.22e18, so the
    // bounds sit just inside it.
    return std::llround(std::clamp(difference, -9.0e18, 9.0e18));
}

QString timeText(const std::optional<QDateTime> &at, const ReportContext &c)
{
    return at ? reportFigures(core::fmtDateTime(reportLocal(*at, c)), c.language) : QString();
}

QString checks(const Json &shift, const ReportContext &c)
{
    return i18n::fmt(
        c.texts->nChecks,
        {{QStringLiteral("n"), reportFigures(reportCount(reportField(shift, "orders")), c.language)}});
}

// Takes the amount without its sign: the words of `text` say whether the drawer is over or short.
QString amountIn(const QString &text, qint64 minor, const ReportContext &c)
{
    return i18n::fmt(text, {{QStringLiteral("amount"), reportMoneyIn(Json(minor), c)}});
}

} // namespace

QString ShiftsTab::businessDate(const QDateTime &instant)
{
    return shell::tashkentDayKey(instant);
}

std::optional<QDateTime> ShiftsTab::moment(const Json &value)
{
    const QDateTime at = QDateTime::fromString(reportText(value), Qt::ISODateWithMs);
    return at.isValid() ? std::optional(at) : std::nullopt;
}

// A list that is missing or not an array gives no days, and entries that are not strings are
// passed over.
QStringList ShiftsTab::closedDays(const Json &document)
{
    QStringList days;
    const Json &list = reportField(document, "closedDays");
    if (!list.is_array())
        return days;
    for (const Json &day : list) {
        if (day.is_string())
            days.append(reportText(day));
    }
    return days;
}

ReportTab ShiftsTab::build(const Json &document, const ReportContext &c)
{
    const i18n::ReportsL &t = *c.texts;
    const Json &shifts = reportArray(reportField(document, "shifts"));
    const QStringList closed = closedDays(document);
    // The permission alone decides: an owner without it may not act here.
    const bool mayAct = c.user.has(QStringLiteral("shift.accept")) && bool(c.onShift);
    QList<ReportItem> items;
    items.reserve(qsizetype(shifts.size()));
    for (const Json &shift : shifts) {
        const std::optional<QDateTime> opened = moment(reportField(shift, "openedAt"));
        const std::optional<QDateTime> closedAt = moment(reportField(shift, "closedAt"));
        const QString label =
            timeText(opened, c) + QStringLiteral(" - ") + (closedAt ? timeText(closedAt, c) : t.shiftOpen);

        const std::optional<qint64> difference = differenceOf(shift);
        QString value;
        std::optional<QRgb> colour;
        // When the balance cannot be worked out, the number of checks takes its place, without a
        // colour.
        if (!difference) {
            value = checks(shift, c);
        } else if (*difference == 0) {
            value = t.cashBalanced;
        } else if (*difference > 0) {
            value = amountIn(t.surplusOf, *difference, c);
            colour = kAmber;
        } else {
            // Negated because the text already says shortage: a difference of -2500 prints as
            // 2500.
            value = amountIn(t.shortageOf, -*difference, c);
            colour = kReportRed;
        }

        QStringList sub;
        const Json &openedBy = reportField(shift, "openedBy");
        if (reportPresent(openedBy))
            sub.append(reportText(openedBy));
        sub.append(checks(shift, c));
        const Json &counted = reportField(shift, "closingCash");
        if (reportPresent(counted))
            sub.append(i18n::fmt(t.inDrawerOf, {{QStringLiteral("amount"), reportMoneyIn(counted, c)}}));
        if (reportPresent(reportField(shift, "acceptedAt")))
            sub.append(i18n::fmt(t.acceptedByOf,
                                 {{QStringLiteral("name"), reportText(reportField(shift, "acceptedBy"))}}));
        // `opened` is tested first because the day is taken from it. The mark goes by the opening,
        // even for a shift that closed after midnight.
        if (opened && closed.contains(businessDate(*opened)))
            sub.append(t.dayClosedMark);

        // A shift whose opening does not read cannot be acted on: its day is
        // unknown.
        std::function<void()> onTap;
        // The handler holds its own copies of the callback and the shift, since it runs after this
        // call, when the document may be gone. If one of the conditions fails, the row gets an
        // empty handler.
        if (mayAct && opened && closedAt)
            onTap = [onShift = c.onShift, shift] { onShift(shift); };
        items.append(reportRow(label, reportPhrase(value, c.language), sub.join(kReportDot), colour,
                               std::move(onTap)));
    }
    return reportList(std::move(items));
}

} // namespace velk::office
