/*
 * Reads single values out of the report document and turns them into the texts, coloured changes
 * and moments the tabs show. A lookup goes through reportField, which answers with a null value
 * where there is nothing to find, and the type checks after it turn that null into 0, an empty
 * text or no result. Text for languages written right to left is wrapped last, once the figure is
 * complete, so reportMoneyIn and reportTime format first and then call reportFigures.
 */
#include "office/reports/report_figures.h"

#include "core/numbers/format.h"
#include "i18n/l.h"
#include "i18n/reports_l.h"
#include "i18n/string_table.h"
#include "office/reports/report_context.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace velk::office {

namespace {

// Integers and fractions both pass; NaN and infinity do not, so the rounding, clamping and
// dividing done with the result work on finite numbers.
std::optional<double> numberOf(const core::Json &value)
{
    if (!value.is_number())
        return std::nullopt;
    const double number = value.get<double>();
    return std::isfinite(number) ? std::optional(number) : std::nullopt;
}

} // namespace

const core::Json &reportField(const core::Json &object, const char *key)
{
    // One null shared by all misses, so a reference can be returned. On a hit the reference points
    // into `object`, which must outlive its use.
    static const core::Json none;
    if (!object.is_object())
        return none;
    const auto found = object.find(key);
    return found == object.end() ? none : *found;
}

QString reportMoney(const core::Json &amount, const ReportContext &context)
{
    qint64 minor = 0;
    // Integers skip the double, which is exact only up to 2^53. What is not a number leaves
    // `minor` at 0.
    if (amount.is_number_integer()) {
        minor = amount.get<qint64>();
    } else if (const std::optional<double> number = numberOf(amount)) {
        // Beyond the 64-bit count no real amount goes; it saturates.
        const double bounded = std::clamp(*number, -9.0e18, 9.0e18);
        // The clamp keeps the value under the 64-bit limit of about 9.22e18, past which llround
        // has no defined result. Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
        minor = std::llround(bounded);
    }
    return core::formatMoney(minor) + u' ' + context.currency;
}

QString reportSoldQty(const core::Json &item, const ReportContext &context)
{
    const std::optional<double> quantity = numberOf(reportField(item, "quantity"));
    const core::Json &unit = reportField(item, "weightUnit");
    if (!unit.is_string())
        return i18n::fmt(context.texts->nPieces,
                         {{QStringLiteral("n"), core::json::toText(core::jsonQty(quantity))}});
    const QString weightUnit = QString::fromStdString(unit.get<std::string>());
    const i18n::L &l = i18n::l(context.language);
    return core::formatWeight(weightUnit, core::jsonQty(quantity).get<double>()) + u' ' +
           core::unitLabel(weightUnit, {l.unitKg, l.unitG, l.unitL, l.unitMl});
}

std::optional<ReportDelta> reportDelta(const core::Json &current, const core::Json &previous,
                                       const ReportContext &context)
{
    const std::optional<double> now = numberOf(current);
    const std::optional<double> before = numberOf(previous);
    if (!now || !before)
        return std::nullopt;
    // Handled before the division below, which a previous value of 0 would break.
    if (*before == 0) {
        if (*now == 0)
            return std::nullopt;
        return ReportDelta{context.texts->deltaNew, kReportGreen};
    }
    // From 200 to 224 is 24 / 200, so 12 and "▲ 12%". From 1000 to 1004 is 0.4, which rounds to 0
    // and reads as unchanged.
    const double pct = std::round((*now - *before) / *before * 100.0);
    if (pct == 0)
        return ReportDelta{context.texts->deltaSame, kReportGrey};
    const QString figure = core::json::numberText(std::abs(pct)) + u'%';
    if (pct > 0)
        return ReportDelta{QStringLiteral("▲ ") + figure, kReportGreen};
    return ReportDelta{QStringLiteral("▼ ") + figure, kReportRed};
}

QString reportFigures(const QString &figures, const QString &language)
{
    if (!i18n::isRightToLeft(language) || figures.isEmpty())
        return figures;
    // U+2066 and U+2069 open and close a left-to-right isolate. An empty text returned above, so
    // it stays empty instead of becoming two invisible marks.
    return QChar(0x2066) + figures + QChar(0x2069);
}

QString reportPhrase(const QString &text, const QString &language)
{
    if (!i18n::isRightToLeft(language) || text.isEmpty())
        return text;
    return QChar(0x2067) + text + QChar(0x2069);
}

QString reportMoneyIn(const core::Json &amount, const ReportContext &context)
{
    return reportFigures(reportMoney(amount, context), context.language);
}

QString reportPercentText(const QString &text, const core::Json &percent, const ReportContext &context)
{
    const QString placeholder = QStringLiteral("{percent}");
    const QString figure = reportCount(percent);
    // The sign is replaced together with the placeholder so that both end up inside one isolate. A
    // text without a "%" right after the placeholder takes the plain path below.
    if (i18n::isRightToLeft(context.language) && text.contains(placeholder + u'%'))
        return QString(text).replace(placeholder + u'%', reportFigures(figure + u'%', context.language));
    return i18n::fmt(text, {{QStringLiteral("percent"), figure}});
}

QString reportText(const core::Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

double reportNumber(const core::Json &value)
{
    return numberOf(value).value_or(0.0);
}

QString reportTime(const core::Json &at, const ReportContext &context)
{
    const QDateTime moment = QDateTime::fromString(reportText(at), Qt::ISODateWithMs);
    // Converting comes before formatting because it can change the day: 23:30 UTC in a zone five
    // hours ahead reads as 04:30 of the next day.
    return moment.isValid() ? reportFigures(core::fmtDateTime(reportLocal(moment, context)), context.language)
                            : QString();
}

QDateTime reportLocal(const QDateTime &instant, const ReportContext &context)
{
    // A zone the time-zone data does not know reads as the C library reads it.
    return context.zone.isValid() ? instant.toTimeZone(context.zone) : instant.toLocalTime();
}

QString reportCount(const core::Json &value)
{
    return value.is_number() ? core::json::toText(value) : QStringLiteral("0");
}

} // namespace velk::office
