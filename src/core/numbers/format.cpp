/*
 * Turns amounts and quantities into display text, and typed text back into numbers. Money is a
 * 64-bit count of hundredths; quantities are doubles or decimals shown to thousandths. The
 * formatters set the sign aside, work on the magnitude and put the sign back last. Exact amounts
 * and quantities are read through DecimalText, whose digits also decide rounding and range. Values
 * out of range saturate in some functions and give none in others, so a caller has to know which
 * it uses.
 */
#include "core/numbers/format.h"

#include "core/numbers/decimal_text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace velk::core {

namespace {

constexpr qint64 kMaxMinor = std::numeric_limits<qint64>::max();
constexpr qint64 kMinMinor = std::numeric_limits<qint64>::min();
// Doubles at or beyond this magnitude do not fit a qint64 once rounded.
constexpr double kInt64Edge = 9.2e18;

QString unsignedText(quint64 value)
{
    return QString::number(value);
}

// q × 1000 rounded half away from zero, when it fits; none for NaN, infinities
// and magnitudes beyond the 64-bit count (those are whole numbers anyway).
std::optional<qint64> thousandths(double q)
{
    if (!std::isfinite(q))
        return std::nullopt;
    const double scaled = q * 1000.0;
    // Keeps llround within its range, and also catches a finite quantity whose product with 1000
    // became infinite.
    if (!(std::fabs(scaled) < kInt64Edge))
        return std::nullopt;
    return qint64(std::llround(scaled));
}

quint64 magnitude(qint64 value)
{
    // Two's complement: the magnitude of the smallest value is still exact.
    return value < 0 ? quint64(0) - quint64(value) : quint64(value);
}

// A huge whole quantity as digits, grouped or not, "-" before a negative one.
QString hugeWhole(double q, bool grouped)
{
    QString digits = json::numberText(std::fabs(q));
    if (grouped)
        digits = groupThousands(digits);
    return q < 0 ? u'-' + digits : digits;
}

// A fraction of `width` digits, leading zeros kept, trailing ones dropped:
// 50 of width 3 is "05".
QString fractionDigits(quint64 fraction, int width)
{
    QString text = QString::number(fraction).rightJustified(width, u'0');
    while (text.endsWith(u'0'))
        text.chop(1);
    return text;
}

} // namespace

// Clamps a wide result to the nearer 64-bit end, where a plain narrowing would wrap around to an
// unrelated amount.
qint64 saturatedMinor(__int128 value)
{
    constexpr __int128 top = std::numeric_limits<qint64>::max();
    constexpr __int128 bottom = std::numeric_limits<qint64>::min();
    return value > top      ? std::numeric_limits<qint64>::max()
           : value < bottom ? std::numeric_limits<qint64>::min()
                            : qint64(value);
}

QString groupThousands(QStringView digits)
{
    const qsizetype n = digits.size();
    if (n <= 3)
        return digits.toString();
    QString out;
    out.reserve(n + n / 3);
    for (qsizetype i = 0; i < n; ++i) {
        // A space goes in where the digits still to come are a multiple of three: "1234567"
        // becomes "1 234 567". The input must be digits alone, since a sign or point would be
        // counted as a digit.
        if (i > 0 && (n - i) % 3 == 0)
            out.append(u' ');
        out.append(digits[i]);
    }
    return out;
}

// Walks the shown text until `typed` characters other than spaces are passed: in "12 345", 3 typed
// gives position 4, just after the 3, and 2 typed gives position 2, before the space. A larger
// count ends at the end of the text.
int caretAfterTyped(QStringView shown, int typed)
{
    int position = 0;
    for (int passed = 0; passed < typed && position < shown.size(); ++position) {
        if (shown[position] != u' ')
            ++passed;
    }
    return position;
}

// ---- money -----------------------------------------------------------------

QString formatMoney(qint64 minor)
{
    // Division first: adding 50 before dividing overflows at the extremes.
    qint64 units = minor / 100;
    const qint64 rest = minor % 100;
    // The remainder has the sign of the amount, so each direction needs its own test: 12350 is 123
    // with rest 50 and becomes 124, and -12350 becomes -124.
    if (rest >= 50)
        ++units;
    else if (rest <= -50)
        --units;
    // Tested after the rounding, so that -49 shows "0" and not "-0".
    if (units == 0)
        return QStringLiteral("0");
    const QString digits = groupThousands(unsignedText(magnitude(units)));
    return units < 0 ? u'-' + digits : digits;
}

QString formatMoney(const Decimal &minor)
{
    return formatMoney(minor.roundedWhole());
}

QString formatMoneyExact(qint64 minor)
{
    if (minor == 0)
        return QStringLiteral("0");
    const quint64 abs = magnitude(minor);
    QString text = groupThousands(unsignedText(abs / 100));
    if (const quint64 cents = abs % 100; cents != 0)
        text += u'.' + fractionDigits(cents, 2);
    return minor < 0 ? u'-' + text : text;
}

QString formatMoneyInput(qint64 minor)
{
    // Only an exact zero leaves the field empty; an amount of 30 still shows as "0".
    return minor == 0 ? QString() : formatMoney(minor);
}

QString formatMoneyExactInput(std::optional<qint64> minor)
{
    return !minor || *minor == 0 ? QString() : formatMoneyExact(*minor);
}

qint64 parseMoneyInput(const QString &text)
{
    constexpr qint64 maxUnits = kMaxMinor / 100;
    qint64 units = 0;
    // Characters other than digits are skipped, group spaces and signs included: "1 250" gives
    // 1250 units, returned as 125000.
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            continue;
        const int digit = c.unicode() - u'0';
        // Tested before the multiplication, so units cannot overflow. Past the cap the result
        // stays at maxUnits, which still fits when multiplied by 100 below.
        if (units > (maxUnits - digit) / 10) {
            units = maxUnits;
            break;
        }
        units = units * 10 + digit;
    }
    return units * 100;
}

std::optional<qint64> parseMoneyExactInput(const QString &text)
{
    const auto decimal = DecimalText::read(text.trimmed());
    if (!decimal)
        return std::nullopt;
    // Exact on the typed digits: the integer part of value × 100 and the first
    // digit dropped, which alone decides a half-away-from-zero rounding.
    const QString &digits = decimal->digits;
    // The 2 multiplies by 100 by moving the point. "12.345" has digits 12345 and pointAt 2 + 2 =
    // 4, so the loop collects 1234 and the next digit, 5, rounds it to 1235.
    qint64 pointAt = qint64(decimal->pointAt) + decimal->exponent + 2;
    using Wide = unsigned __int128;
    Wide value = 0;
    const Wide limit = Wide(kMaxMinor);
    for (qint64 i = 0; i < pointAt; ++i) {
        const int digit = i < digits.size() ? digits[i].unicode() - u'0' : 0;
        if (value == 0 && digit == 0 && i >= digits.size())
            break; // a zero mantissa stays zero however far it is shifted
        value = value * 10 + unsigned(digit);
        // Testing after each digit keeps the 128-bit value from overflowing and ends the loop
        // early when a huge exponent asks for many zeros.
        if (value > limit)
            return std::nullopt;
    }
    if (pointAt >= 0 && pointAt < digits.size() && digits[pointAt].unicode() - u'0' >= 5)
        ++value;
    // Rounding up may have passed the limit, so it is tested again. The limit is the positive end
    // for both signs, so the negation below cannot overflow.
    if (value > limit)
        return std::nullopt;
    const qint64 minor = qint64(value);
    return decimal->negative ? -minor : minor;
}

// ---- quantities ------------------------------------------------------------

QString formatQty(double q)
{
    const auto t = thousandths(q);
    if (!t)
        return std::isfinite(q) ? hugeWhole(q, true) : QStringLiteral("0");
    if (*t == 0)
        return QStringLiteral("0");
    const quint64 abs = magnitude(*t);
    QString text = groupThousands(unsignedText(abs / 1000));
    if (const quint64 fraction = abs % 1000; fraction != 0)
        text += u'.' + fractionDigits(fraction, 3);
    return *t < 0 ? u'-' + text : text;
}

QString formatQty(const Decimal &q)
{
    const Decimal shown = q.rounded(3);
    const QString text = shown.toString();
    const bool negative = text.startsWith(u'-');
    // The sign is set aside so that grouping sees digits alone, and only the whole part is
    // grouped: -1234.5678 is rounded to -1234.568 and shown as "-1 234.568".
    const QStringView plain = QStringView(text).mid(negative ? 1 : 0);
    const qsizetype point = plain.indexOf(u'.');
    QString out = groupThousands(point < 0 ? plain : plain.first(point));
    if (point >= 0)
        out += plain.mid(point);
    return negative ? u'-' + out : out;
}

std::optional<double> parseQtyInput(const QString &text)
{
    const auto decimal = DecimalText::read(text.trimmed());
    if (!decimal)
        return std::nullopt;
    double value = 0;
    const std::string &s = decimal->normalized;
    const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small to hold is zero; too large to hold is not a quantity.
        qsizetype firstNonZero = 0;
        while (firstNonZero < decimal->digits.size() && decimal->digits[firstNonZero] == u'0')
            ++firstNonZero;
        if (firstNonZero == decimal->digits.size())
            firstNonZero = -1;
        // The power of ten of the first digit that is not zero, needed because from_chars reports
        // too large and too small with the same error. "0.001e-400" gives 1 - 1 - 3 - 400 = -403,
        // so it reads as zero, while "1e400" gives 400 and is refused.
        const qint64 power = qint64(decimal->pointAt) - 1 - firstNonZero + decimal->exponent;
        if (firstNonZero < 0 || power < 0)
            return decimal->negative ? -0.0 : 0.0;
        return std::nullopt;
    }
    if (result.ec != std::errc() || result.ptr != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return decimal->negative ? -value : value;
}

Json jsonQty(std::optional<double> q)
{
    if (!q)
        return Json(1);
    const double v = *q;
    // Whole quantities go out as integers, 2 rather than 2.0. The magnitude test has to come
    // before the cast, which is undefined for a double outside the 64-bit range.
    if (std::isfinite(v) && std::trunc(v) == v && std::fabs(v) < kInt64Edge)
        return Json(qint64(v));
    return Json(v);
}

// ---- weighed goods ---------------------------------------------------------

QString saleUnit(const std::optional<QString> &unit)
{
    const QString trimmed = unit.value_or(QString()).trimmed();
    // The comparison is made after trimming but minds the case, so "PCS" is returned as it is.
    if (trimmed.isEmpty() || trimmed == u"pcs" || trimmed == u"шт")
        return QStringLiteral("kg");
    return trimmed;
}

bool isBigWeightUnit(const QString &unit)
{
    const QString u = unit.trimmed().toLower();
    return u == u"kg" || u == u"кг" || u == u"l" || u == u"л";
}

int weightDecimals(const QString &unit)
{
    return isBigWeightUnit(unit) ? 3 : 0;
}

// Weights take a decimal comma and no grouping. Big units show three decimals even when they are
// zeros, others only what is needed: 1.5 in kg is "1,500", 12.5 in g is "12,5" and 250 in g is
// "250".
QString formatWeight(const QString &unit, double qty)
{
    const bool big = isBigWeightUnit(unit);
    const auto t = thousandths(qty);
    if (!t) {
        if (!std::isfinite(qty))
            return big ? QStringLiteral("0,000") : QStringLiteral("0");
        const QString whole = hugeWhole(qty, false);
        return big ? whole + QStringLiteral(",000") : whole;
    }
    const quint64 abs = magnitude(*t);
    QString text = unsignedText(abs / 1000);
    const quint64 fraction = abs % 1000;
    if (big)
        text += u',' + QString::number(fraction).rightJustified(3, u'0');
    else if (fraction != 0)
        text += u',' + fractionDigits(fraction, 3);
    return *t < 0 ? u'-' + text : text;
}

QString unitLabel(const QString &unit, const UnitTexts &strings)
{
    const QString u = unit.trimmed().toLower();
    if (u == u"kg" || u == u"кг")
        return strings.kilogram;
    if (u == u"g" || u == u"г")
        return strings.gram;
    if (u == u"l" || u == u"л")
        return strings.litre;
    if (u == u"ml" || u == u"мл")
        return strings.millilitre;
    return unit;
}

// A unit outside the list, such as one already in Russian, comes back as given, without trimming.
QString unitLabelRu(const QString &unit)
{
    const QString u = unit.trimmed().toLower();
    if (u == u"kg")
        return QStringLiteral("кг");
    if (u == u"g")
        return QStringLiteral("г");
    if (u == u"l")
        return QStringLiteral("л");
    if (u == u"ml")
        return QStringLiteral("мл");
    if (u == u"pcs")
        return QStringLiteral("шт");
    return unit;
}

QString qtyPrefix(double qty, const std::optional<QString> &unit, const UnitTexts &strings)
{
    if (!unit || unit->isEmpty()) {
        // Going through jsonQty lets a whole count print as an integer: 2 without a unit gives "2×
        // ".
        const Json q = jsonQty(qty);
        const QString number =
            q.is_number_integer() ? QString::number(q.get<qint64>()) : json::numberText(q.get<double>());
        return number + QStringLiteral("× ");
    }
    return formatWeight(*unit, qty) + u' ' + unitLabel(*unit, strings) + u' ';
}

qint64 lineAmount(qint64 price, double qty)
{
    qint64 t = 0;
    if (std::isfinite(qty)) {
        const double scaled = qty * 1000.0;
        // Quantities too large to round are pinned to the ends first; the + 1 gives both ends the
        // same magnitude. NaN and infinities leave t at 0, so the amount is 0.
        t = scaled >= kInt64Edge ? kMaxMinor : scaled <= -kInt64Edge ? kMinMinor + 1 : std::llround(scaled);
    }
    const __int128 p = __int128(price) * t;
    const unsigned __int128 abs = p < 0 ? (unsigned __int128)(-p) : (unsigned __int128)p;
    // Adding 500 to the magnitude rounds half away from zero for both signs: a price of 333 times
    // 0.5 is 166500 thousandths, which gives 167, and a quantity of -0.5 gives -167.
    const unsigned __int128 rounded = (abs + 500) / 1000;
    if (rounded > (unsigned __int128)kMaxMinor)
        return p < 0 ? kMinMinor : kMaxMinor;
    return p < 0 ? -qint64(rounded) : qint64(rounded);
}

// ---- totals rounding -------------------------------------------------------

qint64 roundDown(qint64 minor)
{
    // 12399 becomes 12300; zero and negative amounts pass through unchanged.
    return minor > 0 ? minor - minor % 100 : minor;
}

qint64 roundingFor(qint64 minor)
{
    // Must mirror roundDown: it returns what that function takes off, 99 for 12399, so the two
    // results add up to the amount.
    return minor > 0 ? minor % 100 : 0;
}

// ---- moments ---------------------------------------------------------------

QString fmtDateTime(const QDateTime &moment)
{
    // An invalid moment gives an empty string instead of text put together from invalid date and
    // time parts.
    if (!moment.isValid())
        return {};
    const auto two = [](int n) { return QString::number(n).rightJustified(2, u'0'); };
    const QDate date = moment.date();
    const QTime time = moment.time();
    return two(date.day()) + u'.' + two(date.month()) + u'.' + QString::number(date.year()) + u' ' +
           two(time.hour()) + u':' + two(time.minute());
}

} // namespace velk::core
