#pragma once

#include <QString>

#include "platform/namespaces.h"

namespace velk::till {

// A percent held as the decimal it is written as (12.5 is 125 tenths), so
// that a share of an amount is worked out in integers and a half rounds as
// it reads, never as the nearest binary fraction happens to fall.
class ExactPercent
{
public:
    ExactPercent() = default;
    // Whole percents (the tip chips).
    static ExactPercent whole(int percent);
    // The shortest text that reads back as the same double; not finite or
    // not above 0 is no percent at all.
    static ExactPercent fromDouble(double percent);

    bool isPositive() const { return m_digits > 0; }
    // "10", "12.5": no ".0", no exponent.
    QString text() const;
    // amount × percent ÷ 100 rounded to whole currency units, half away from
    // zero, in minor units; saturates instead of overflowing.
    qint64 wholeUnitsOf(qint64 amount) const;

private:
    qint64 m_digits = 0; // the percent times 10^m_scale
    int m_scale = 0;
};

} // namespace velk::till
