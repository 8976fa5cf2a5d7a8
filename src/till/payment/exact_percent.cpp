#include "till/payment/exact_percent.h"

#include "core/numbers/format.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace velk::till {

namespace {

// Eighteen decimal digits always fit the 64-bit count.
constexpr int kMaxDigits = 18;

} // namespace

ExactPercent ExactPercent::whole(int percent)
{
    ExactPercent p;
    p.m_digits = percent > 0 ? percent : 0;
    return p;
}

ExactPercent ExactPercent::fromDouble(double percent)
{
    if (!std::isfinite(percent) || percent <= 0)
        return {};
    char buffer[400];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, percent, std::chars_format::fixed);
    if (error != std::errc())
        return {};
    const std::string_view text(buffer, end - buffer);
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // A share of a percent beyond what a count can hold (a service charge
    // of 1e300 %, or of 1e-30 %) is no sensible setting: the whole part
    // saturates, the fraction keeps what fits.
    if (whole.size() > size_t(kMaxDigits))
        return fromDouble(1e17);
    if (whole.size() + fraction.size() > size_t(kMaxDigits))
        fraction = fraction.substr(0, kMaxDigits - whole.size());
    ExactPercent p;
    for (char c : whole)
        p.m_digits = p.m_digits * 10 + (c - '0');
    for (char c : fraction)
        p.m_digits = p.m_digits * 10 + (c - '0');
    p.m_scale = int(fraction.size());
    // Trailing zeros of a cut fraction say nothing.
    while (p.m_scale > 0 && p.m_digits % 10 == 0) {
        p.m_digits /= 10;
        --p.m_scale;
    }
    if (p.m_digits == 0)
        return {};
    return p;
}

QString ExactPercent::text() const
{
    QString digits = QString::number(m_digits);
    if (m_scale == 0)
        return digits;
    if (digits.size() <= m_scale)
        digits.prepend(QString(m_scale - digits.size() + 1, u'0'));
    digits.insert(digits.size() - m_scale, u'.');
    return digits;
}

qint64 ExactPercent::wholeUnitsOf(qint64 amount) const
{
    if (m_digits == 0)
        return 0;
    // amount × digits ÷ 10^scale ÷ 100 is the share in minor units; one more
    // ÷ 100 gives currency units, which are rounded.
    __int128 divisor = 10'000;
    for (int i = 0; i < m_scale; ++i)
        divisor *= 10;
    const __int128 product = __int128(amount) * m_digits;
    const __int128 magnitude = product < 0 ? -product : product;
    const __int128 units = (2 * magnitude + divisor) / (2 * divisor);
    return saturatedMinor((product < 0 ? -units : units) * 100);
}

} // namespace velk::till
