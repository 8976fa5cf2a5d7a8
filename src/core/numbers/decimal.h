#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QString>

#include <compare>
#include <optional>

namespace velk::core {

// An exact decimal number: an integer count of units of 10^-scale. What is
// typed or received stays exactly what it was on its way to the screen and
// back to the service: no binary fraction stands between (0.1 + 0.2 is 0.3,
// and 2.675 rounds to 2.68). Values are kept without trailing zeros, so equal
// numbers are equal members.
class Decimal
{
public:
    // What a JSON number carries exactly: number fields take no more.
    static constexpr int kMaxInputDigits = 15;
    // Magnitudes held: below 10^36 units at any scale up to 36.
    static constexpr int kMaxDigits = 36;

    constexpr Decimal() = default;
    // `units` × 10^-scale.
    explicit Decimal(qint64 units, int scale = 0);

    // Typed text: spaces dropped, "," read as ".", a sign, digits with at
    // most one point, an optional exponent. None for anything else and for a
    // number that does not fit.
    static std::optional<Decimal> parse(const QString &text);
    // A JSON number as the service wrote it: a whole number as it is, a
    // fraction by the shortest text that reads back to the same double. None
    // for anything that is not a number.
    static std::optional<Decimal> fromJson(const Json &value);
    // The value of `key` in an object; `fallback` when it is absent, null or
    // not a number.
    static Decimal fromJson(const Json &object, const char *key, const Decimal &fallback);
    static Decimal fromJson(const Json &object, const char *key);
    // A JSON number whose text is this value: a whole number as an integer
    // (2, not 2.0); a fraction of at most kMaxInputDigits digits writes back
    // as its own digits.
    Json toJson() const;

    // Plain text, no exponent, no trailing zeros, never "-0": "1234.5", "-0.07".
    QString toString() const;
    double toDouble() const;

    // Half away from zero at `places` decimals (0 for whole numbers).
    Decimal rounded(int places) const;
    // Rounded to a whole number, held in 64 bits (saturated at its ends).
    qint64 roundedWhole() const;
    // This ÷ `divisor` at `places` decimals, half away from zero, taken from
    // the exact quotient; none for a zero divisor.
    std::optional<Decimal> dividedBy(const Decimal &divisor, int places) const;

    bool isZero() const { return m_units == 0; }
    int sign() const { return m_units > 0 ? 1 : m_units < 0 ? -1 : 0; }
    int scale() const { return m_scale; }
    // Digits from the first that is not zero to the last that is not zero.
    int significantDigits() const;

    Decimal operator-() const;
    friend Decimal operator+(const Decimal &a, const Decimal &b);
    friend Decimal operator-(const Decimal &a, const Decimal &b) { return a + -b; }
    // Exact up to kMaxDigits digits; a finer product is rounded, a larger one saturates.
    friend Decimal operator*(const Decimal &a, const Decimal &b);
    Decimal &operator+=(const Decimal &other) { return *this = *this + other; }

    friend bool operator==(const Decimal &, const Decimal &) = default;
    friend std::strong_ordering operator<=>(const Decimal &a, const Decimal &b);

private:
    static Decimal make(__int128 units, int scale);

    __int128 m_units = 0;
    int m_scale = 0;
};

} // namespace velk::core
