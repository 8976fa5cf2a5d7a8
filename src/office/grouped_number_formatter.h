#pragma once

#include "core/numbers/edit_rule.h"
#include "platform/namespaces.h"

namespace velk::office {

// The number fields of the stock screens (quantities and prices): digits and
// one point ("," types a point), the whole part grouped by three as the user
// types, at most Decimal::kMaxInputDigits significant digits. The caret stays
// after the character it followed, counting digits and points as typed.
class GroupedNumberFormatter final : public EditRule
{
public:
    EditResult edit(const QString &text, int caret) const override;
};

} // namespace velk::office
