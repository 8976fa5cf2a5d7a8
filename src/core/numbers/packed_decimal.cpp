/*
 * Folds a decimal's units and scale into one 128-bit integer, stored as two 64-bit words, and
 * unfolds it again. Both directions take a short arithmetic path when the units fit 64 bits and
 * otherwise go through decimal digits. 12.34 has units 1234 and scale 2, so it is held as 1234 ×
 * 128 + 2 = 157954.
 */
#include "core/numbers/packed_decimal.h"

#include <limits>

namespace velk::core {

namespace {

// Must stay a power of two: the reader masks the scale out of the low seven bits, and sign()
// shifts by the same seven.
constexpr int kScaleSpan = 128; // above Decimal::kMaxDigits

bool fits64(__int128 units)
{
    return units >= std::numeric_limits<qint64>::min() && units <= std::numeric_limits<qint64>::max();
}

} // namespace

PackedDecimal::PackedDecimal(const Decimal &value)
{
    const int scale = value.scale();
    __int128 units = 0;
    // Nearly every figure's units fit 64 bits: read them by arithmetic.
    const qint64 whole = (value * Decimal(1, -scale)).roundedWhole();
    // Rebuilding the value shows whether the 64-bit units were exact; if not, the digits decide.
    if (Decimal(whole, scale) == value) {
        units = whole;
    } else {
        // Wider ones from their digits.
        const QString text = value.toString();
        for (const QChar c : text) {
            if (c.isDigit())
                units = units * 10 + (c.unicode() - u'0');
        }
        if (text.startsWith(u'-'))
            units = -units;
    }
    const __int128 packed = units * kScaleSpan + scale;
    m_low = quint64(packed);
    m_high = qint64(packed >> 64);
}

PackedDecimal::operator Decimal() const
{
    const __int128 packed = (__int128(m_high) << 64) | m_low;
    // The mask holds for negatives too: -0.5 is held as -5 × 128 + 1 = -639, whose low seven bits
    // are 1, and (-639 - 1) / 128 is -5.
    const int scale = int(packed & (kScaleSpan - 1));
    const __int128 units = (packed - scale) / kScaleSpan;
    if (fits64(units))
        return Decimal(qint64(units), scale);
    // Wider units go back through their digits.
    const bool negative = units < 0;
    __int128 rest = negative ? -units : units;
    QString digits;
    for (; rest > 0; rest /= 10)
        digits.prepend(QChar(u'0' + int(rest % 10)));
    while (digits.size() <= scale)
        digits.prepend(u'0');
    if (scale > 0)
        digits.insert(digits.size() - scale, u'.');
    return Decimal::parse(negative ? u'-' + digits : digits).value_or(Decimal());
}

} // namespace velk::core
