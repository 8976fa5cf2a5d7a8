#pragma once

#include "core/numbers/edit_rule.h"
#include "platform/namespaces.h"

#include <optional>

namespace velk::core {

// Digits only: every other character is dropped as it is typed or pasted,
// the caret staying after the digits it followed; at most `limit` digits
// when one is given. No digit leaves the field empty.
class DigitsInputRule final : public EditRule
{
public:
    explicit DigitsInputRule(std::optional<int> limit = std::nullopt)
        : m_limit(limit)
    {}

    EditResult edit(const QString &text, int caret) const override;

private:
    std::optional<int> m_limit;
};

} // namespace velk::core
