#pragma once

#include "core/numbers/edit_rule.h"
#include "platform/namespaces.h"

namespace velk::core {

// A decimal field with at most `decimals` digits after the point ("," types a
// point), the integer part grouped by three. 2 serves amounts with cents, 3
// quantities, 0 whole numbers.
class GroupedDecimalInputFormatter final : public EditRule
{
public:
    explicit GroupedDecimalInputFormatter(int decimals);

    int decimals() const { return m_decimals; }
    EditResult edit(const QString &text, int caret) const override;

private:
    int m_decimals;
};

} // namespace velk::core
