#pragma once

#include "platform/namespaces.h"

#include <QString>

#include <optional>
#include <string>

namespace velk::core {

// A typed decimal number taken apart by the grammar of the quantity fields:
// spaces removed, "," read as ".", then a sign, digits with at most one point
// and an optional exponent. Nothing else: no "inf", "nan" or hex forms.
struct DecimalText
{
    bool negative = false;
    QString digits;         // integer and fraction digits together
    qsizetype pointAt = 0;  // digits before the decimal point
    qint64 exponent = 0;    // clamped far beyond anything a number holds
    std::string normalized; // ASCII form for the double reader

    // None for text outside the grammar.
    static std::optional<DecimalText> read(const QString &text);
};

} // namespace velk::core
