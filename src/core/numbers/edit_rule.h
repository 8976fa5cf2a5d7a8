#pragma once

#include <QString>

#include <optional>

#include "platform/namespaces.h"

namespace velk::core {

// What a number field shows after one keystroke or paste: the text, and where
// the (collapsed) caret goes. No caret means the field's empty value.
struct EditResult
{
    QString text;
    std::optional<int> caret;

    bool operator==(const EditResult &) const = default;
};

// The edit rule of a number field: pure logic on the field's new text and the
// caret position after the edit. kit/formatted_line_edit wires one to a widget.
class EditRule
{
public:
    virtual ~EditRule() = default;
    virtual EditResult edit(const QString &text, int caret) const = 0;
};

} // namespace velk::core
