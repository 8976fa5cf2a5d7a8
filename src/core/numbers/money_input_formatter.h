#pragma once

#include "core/numbers/edit_rule.h"
#include "platform/namespaces.h"

namespace velk::core {

// The whole-unit money field: digits only, grouped by three, leading zeros
// dropped. Signs, points and commas never get in, so a value cannot be
// negative or carry cents.
class MoneyInputFormatter final : public EditRule
{
public:
    // Sixteen digits of whole units still fit the 64-bit amount once
    // multiplied by 100; further typed digits are not taken.
    static constexpr int kMaxDigits = 16;

    EditResult edit(const QString &text, int caret) const override;
};

} // namespace velk::core
