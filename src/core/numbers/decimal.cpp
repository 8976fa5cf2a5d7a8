/*
 * Does decimal arithmetic on a 128-bit integer paired with a scale. Computed results pass through
 * make, which brings them within 36 digits and strips zeros from the end of the fraction; the
 * default equality rests on that form. JSON fractions come in through parse and doubles go out
 * through toString, so both directions work on decimal digits.
 */
#include "core/numbers/decimal.h"

#include "core/numbers/decimal_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace velk::core {

namespace {

constexpr __int128 pow10(int n)
{
    __int128 power = 1;
    while (n-- > 0)
        power *= 10;
    return power;
}

// Ten times this still fits in 128 bits (10^37 against about 1.7 × 10^38), so a held value can be
// shifted by one digit, or two values added, before the limit is checked.
constexpr __int128 kLimit = pow10(Decimal::kMaxDigits);

__int128 magnitude(__int128 value)
{
    return value < 0 ? -value : value;
}

// `units` without its last `drop` digits, half away from zero.
__int128 dropDigits(__int128 units, int drop)
{
    if (drop <= 0)
        return units;
    // 10^39 would overflow the power, and a 128-bit value is so far below half of it that the
    // result is zero anyway.
    if (drop > 38)
        return 0;
    const __int128 power = pow10(drop);
    __int128 quotient = units / power;
    const __int128 rest = magnitude(units % power);
    // The rest is compared with what is missing to the next unit, since doubling it could
    // overflow. Dropping one digit of 25 leaves 2 and rest 5, and 5 >= 5 gives 3; -25 gives -3.
    if (rest >= power - rest)
        quotient += units < 0 ? -1 : 1;
    return quotient;
}

// How many places `units` can move left and stay under the limit.
int roomLeft(__int128 units)
{
    int room = 0;
    for (__int128 m = magnitude(units) * 10; m < kLimit && room < Decimal::kMaxDigits; m *= 10)
        ++room;
    return units == 0 ? Decimal::kMaxDigits : room;
}

QString unsignedText(__int128 value)
{
    if (value == 0)
        return QStringLiteral("0");
    QString text;
    for (; value > 0; value /= 10)
        text.prepend(QChar(u'0' + int(value % 10)));
    return text;
}

} // namespace

Decimal::Decimal(qint64 units, int scale)
{
    *this = make(units, scale);
}

Decimal Decimal::make(__int128 units, int scale)
{
    // A negative scale stands for zeros at the end of a whole number: 12 at scale -2 becomes 1200
    // at scale 0. A value with no room left saturates.
    for (; scale < 0; ++scale) {
        if (roomLeft(units) == 0)
            return make(units < 0 ? -(kLimit - 1) : kLimit - 1, 0);
        units *= 10;
    }
    if (scale > kMaxDigits) {
        units = dropDigits(units, scale - kMaxDigits);
        scale = kMaxDigits;
    }
    while (magnitude(units) >= kLimit && scale > 0) {
        units = dropDigits(units, 1);
        --scale;
    }
    if (magnitude(units) >= kLimit)
        units = units < 0 ? -(kLimit - 1) : kLimit - 1;
    // Only zeros of the fraction go: 1250 at scale 2 becomes 125 at scale 1, while 1200 at scale 0
    // stays as it is.
    while (scale > 0 && units % 10 == 0) {
        units /= 10;
        --scale;
    }
    Decimal out;
    out.m_units = units;
    out.m_scale = units == 0 ? 0 : scale;
    return out;
}

std::optional<Decimal> Decimal::parse(const QString &text)
{
    const auto read = DecimalText::read(text.trimmed());
    if (!read)
        return std::nullopt;
    // The significant digits and the place of the last one.
    QStringView digits(read->digits);
    // "12.50" has digits 1250 and scale 2, and ends as 125 with scale 1. "1200" ends as 12 with
    // scale -2, so the size minus the scale still counts its 4 whole digits.
    qint64 scale = qint64(digits.size()) - read->pointAt - read->exponent;
    while (!digits.isEmpty() && digits.front() == u'0')
        digits = digits.mid(1);
    while (!digits.isEmpty() && digits.back() == u'0') {
        digits.chop(1);
        --scale;
    }
    if (digits.isEmpty())
        return Decimal();
    if (qint64(digits.size()) - scale > kMaxDigits)
        return std::nullopt; // the whole part does not fit
    // Beyond the places held, the rest is rounded away.
    const qint64 drop = std::max<qint64>({0, qint64(digits.size()) - kMaxDigits, scale - kMaxDigits});
    // With more places to drop than digits, the value is below half of the last place held. When
    // the two are equal the first digit still decides: 5e-37 becomes 1e-36.
    if (drop > digits.size())
        return Decimal();
    __int128 units = 0;
    for (QChar c : digits.first(digits.size() - drop))
        units = units * 10 + (c.unicode() - u'0');
    if (drop > 0 && digits[digits.size() - drop] >= u'5')
        ++units;
    return make(read->negative ? -units : units, int(scale - drop));
}

std::optional<Decimal> Decimal::fromJson(const Json &value)
{
    // The JSON library counts unsigned numbers as integers too; they are left to the next case,
    // which keeps values above the signed range.
    if (value.is_number_integer() && !value.is_number_unsigned())
        return Decimal(value.get<qint64>());
    if (value.is_number_unsigned())
        return make(__int128(value.get<quint64>()), 0);
    if (!value.is_number_float())
        return std::nullopt;
    const double number = value.get<double>();
    if (!std::isfinite(number))
        return std::nullopt;
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, number);
    return parse(QString::fromLatin1(text, written.ptr - text));
}

Decimal Decimal::fromJson(const Json &object, const char *key)
{
    return fromJson(object, key, Decimal());
}

Decimal Decimal::fromJson(const Json &object, const char *key, const Decimal &fallback)
{
    if (!object.is_object())
        return fallback;
    const auto found = object.find(key);
    if (found == object.end())
        return fallback;
    return fromJson(*found).value_or(fallback);
}

Json Decimal::toJson() const
{
    if (m_scale == 0 && magnitude(m_units) <= std::numeric_limits<qint64>::max())
        return Json(qint64(m_units));
    return Json(toDouble());
}

QString Decimal::toString() const
{
    QString digits = unsignedText(magnitude(m_units));
    if (m_scale > 0) {
        // Zeros go in front so that a digit stands before the point: 7 at scale 2 becomes 007,
        // then 0.07.
        if (digits.size() <= m_scale)
            digits = QString(m_scale - digits.size() + 1, u'0') + digits;
        digits.insert(digits.size() - m_scale, u'.');
    }
    return m_units < 0 ? u'-' + digits : digits;
}

double Decimal::toDouble() const
{
    const std::string text = toString().toStdString();
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

Decimal Decimal::rounded(int places) const
{
    places = std::max(0, places);
    if (m_scale <= places)
        return *this;
    return make(dropDigits(m_units, m_scale - places), places);
}

qint64 Decimal::roundedWhole() const
{
    const __int128 whole = dropDigits(m_units, m_scale);
    constexpr __int128 top = std::numeric_limits<qint64>::max();
    constexpr __int128 bottom = std::numeric_limits<qint64>::min();
    return whole > top      ? std::numeric_limits<qint64>::max()
           : whole < bottom ? std::numeric_limits<qint64>::min()
                            : qint64(whole);
}

std::optional<Decimal> Decimal::dividedBy(const Decimal &divisor, int places) const
{
    if (divisor.m_units == 0)
        return std::nullopt;
    places = std::clamp(places, 0, kMaxDigits);
    // units·10^-s ÷ (d·10^-ds) at `places`: units·10^(places+ds-s) ÷ d.
    __int128 numerator = m_units;
    __int128 denominator = divisor.m_units;
    int shift = places + divisor.m_scale - m_scale;
    for (; shift > 0; --shift) {
        if (__builtin_mul_overflow(numerator, __int128(10), &numerator))
            return make(((m_units < 0) != (divisor.m_units < 0)) ? -(kLimit - 1) : kLimit - 1, 0);
    }
    for (; shift < 0; ++shift) {
        // Here the divisor alone was scaled up and has outgrown 10^38, while the numerator is
        // below 10^36, so the quotient rounds to zero.
        if (__builtin_mul_overflow(denominator, __int128(10), &denominator))
            return Decimal();
    }
    // 1 ÷ 8 at 2 places: 100 / 8 is 12 with rest 4, and 4 >= 8 - 4 makes it 13, which is 0.13.
    __int128 quotient = numerator / denominator;
    const __int128 rest = magnitude(numerator % denominator);
    if (rest >= magnitude(denominator) - rest)
        quotient += (numerator < 0) != (denominator < 0) ? -1 : 1;
    return make(quotient, places);
}

int Decimal::significantDigits() const
{
    if (m_units == 0)
        return 0;
    __int128 m = magnitude(m_units);
    // Whole numbers keep their zeros in the units, so 1200 has to be stripped here to count as 2
    // digits.
    while (m % 10 == 0)
        m /= 10;
    int count = 0;
    for (; m > 0; m /= 10)
        ++count;
    return count;
}

Decimal Decimal::operator-() const
{
    Decimal out = *this;
    out.m_units = -m_units;
    return out;
}

Decimal operator+(const Decimal &a, const Decimal &b)
{
    const Decimal &fine = a.m_scale >= b.m_scale ? a : b;
    const Decimal &coarse = a.m_scale >= b.m_scale ? b : a;
    // The coarser one moves to the finer scale as far as it fits; past that
    // (beyond any typed number) the finer one is rounded to meet it.
    const int scale = std::min(fine.m_scale, coarse.m_scale + roomLeft(coarse.m_units));
    // For 1.5 + 0.25, 15 becomes 150 at scale 2, and adding 25 gives 175, which is 1.75. Neither
    // side exceeds 10^36, so the sum fits in 128 bits.
    const __int128 left = coarse.m_units * pow10(scale - coarse.m_scale);
    const __int128 right = dropDigits(fine.m_units, fine.m_scale - scale);
    return Decimal::make(left + right, scale);
}

Decimal operator*(const Decimal &a, const Decimal &b)
{
    __int128 x = a.m_units;
    __int128 y = b.m_units;
    int xs = a.m_scale;
    int ys = b.m_scale;
    __int128 product = 0;
    // Too many digits: the finer factor loses its last one until it fits.
    while (__builtin_mul_overflow(x, y, &product) || magnitude(product) >= kLimit * 10) {
        if (xs == 0 && ys == 0)
            return Decimal::make((x < 0) != (y < 0) ? -(kLimit - 1) : kLimit - 1, 0);
        if (xs >= ys) {
            x = dropDigits(x, 1);
            --xs;
        } else {
            y = dropDigits(y, 1);
            --ys;
        }
    }
    // The scales add up: 1.25 × 0.4 is 125 × 4 = 500 at scale 3, which make reduces to 0.5.
    return Decimal::make(product, xs + ys);
}

std::strong_ordering operator<=>(const Decimal &a, const Decimal &b)
{
    // Different signs are settled without arithmetic, because that subtraction would add the
    // magnitudes and could saturate. With equal signs the difference is no larger than the larger
    // operand.
    if (a.sign() != b.sign())
        return a.sign() <=> b.sign();
    return (a - b).sign() <=> 0;
}

} // namespace velk::core
