#pragma once

#include "core/paper/weight_label.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace velk::core {

// EAN-13 codes as goods and shop scales carry them. Digits are ASCII digits
// only: a full-width or other script's digit makes a code invalid.

// Exactly 13 ASCII digits whose last is the check digit of the first 12.
bool isValidEan13(QStringView code);
// The GS1 check digit of the first 12 digits; none when the text does not
// begin with 12 ASCII digits.
std::optional<int> ean13CheckDigit(QStringView digits);
// The scale label a valid code with prefix 22 to 29 and a weight above 0
// stands for; none otherwise.
std::optional<WeightLabel> parseWeightLabel(QStringView code);
// A label's grams in the product's sale unit: kilograms and litres (either
// script, any case, blanks around ignored) take thousandths; any other unit
// takes the gram count as it is.
double weightFromGrams(int grams, const QString &unit);
// Whether a product's barcode names a label's product number: the number
// itself, the prefix and number, or the same value written no longer than
// the number (15 matches 00015, 0000015 does not).
bool barcodeMatchesPlu(const QString &barcode, const QString &plu, const QString &prefix);
// The 95 modules of the symbol (true = bar): guards, the left digits in sets
// A and B by the first digit's parity pattern, the right digits in set C.
// Empty for an invalid code.
QList<bool> ean13Modules(QStringView code);

} // namespace velk::core
