#pragma once

#include "core/numbers/decimal.h"
#include "platform/namespaces.h"

#include <QtGlobal>

namespace velk::core {

// A Decimal held in half its room, for records kept by the hundred
// thousand: every Decimal fits (its units take at most 121 bits with the
// sign, its scale 6), so nothing is lost. It reads as a Decimal wherever
// one is wanted.
class PackedDecimal
{
public:
    constexpr PackedDecimal() = default;
    PackedDecimal(const Decimal &value); // NOLINT: held as the Decimal it was

    operator Decimal() const; // NOLINT
    int sign() const { return m_high < 0 ? -1 : (m_high | (m_low >> 7)) != 0 ? 1 : 0; }

private:
    // units × 128 + scale, in two's complement over both words.
    quint64 m_low = 0;
    qint64 m_high = 0;
};

} // namespace velk::core
