#pragma once

#include "core/json.h"
#include "core/numbers/decimal.h"
#include "platform/namespaces.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace velk::core {

// How every amount, quantity and weight reads, is typed and is rounded. Money
// is a count of minor units (hundredths); rounding is half away from zero;
// thousands are grouped with one ASCII space; no form carries a currency.

// ---- money -----------------------------------------------------------------

// Whole units, rounded: 123456 -> "1 235", -49 -> "0".
QString formatMoney(qint64 minor);
// An exact amount in minor units: rounded to whole minor units first (half
// away from zero), then as above.
QString formatMoney(const Decimal &minor);
// Units with at most two decimals, trailing zeros dropped: 123450 -> "1 234.5".
QString formatMoneyExact(qint64 minor);
// Starting text of a whole-unit money field: "" for 0.
QString formatMoneyInput(qint64 minor);
// Starting text of a money field with cents: "" for none or 0.
QString formatMoneyExactInput(std::optional<qint64> minor);

// Digits only, read as whole units: "12.50" -> 125000, "" -> 0. An amount too
// large for the 64-bit count stops at the largest whole number of units that
// fits, so a pasted run of digits never fails.
qint64 parseMoneyInput(const QString &text);
// A typed decimal amount in minor units, half away from zero, rounded on the
// decimal digits as typed ("1.005" -> 101). None for text that is not a
// number, and for an amount beyond the 64-bit count.
std::optional<qint64> parseMoneyExactInput(const QString &text);

// ---- quantities ------------------------------------------------------------

// Rounded to thousandths, trailing zeros dropped, grouped: 1234.5678 -> "1 234.568".
QString formatQty(double q);
QString formatQty(const Decimal &q);
// Spaces removed, "," read as ".", then sign, digits with at most one point
// and an optional exponent. Nothing else: no "inf", "nan" or hex forms.
std::optional<double> parseQtyInput(const QString &text);
// The quantity in order and ticket JSON: none is 1; 2.0 is written 2.
Json jsonQty(std::optional<double> q);

// ---- weighed goods ---------------------------------------------------------

// The four unit names of the interface language, as the main string table
// holds them.
struct UnitTexts
{
    QString kilogram;
    QString gram;
    QString litre;
    QString millilitre;
};

// The unit a weighed product is sold by: "", "pcs" and "шт" mean kilograms.
QString saleUnit(const std::optional<QString> &unit);
// Kilograms and litres (in either script, any case).
bool isBigWeightUnit(const QString &unit);
// Decimals the weight keypad accepts: 3 for kilograms and litres, else 0.
int weightDecimals(const QString &unit);
// With a decimal comma, no grouping: 1.5 kg -> "1,500", 12.5 g -> "12,5".
QString formatWeight(const QString &unit, double qty);
QString unitLabel(const QString &unit, const UnitTexts &strings);
// Russian unit names for slips printed in Russian.
QString unitLabelRu(const QString &unit);
// What leads a line on a slip: "2× " without a unit, "1,500 кг " with one.
// An empty unit counts as none.
QString qtyPrefix(double qty, const std::optional<QString> &unit, const UnitTexts &strings);

// A weighed line's amount: the price times the weight in thousandths, back to
// minor units half away from zero. Saturates instead of overflowing.
qint64 lineAmount(qint64 price, double qty);

// ---- totals rounding -------------------------------------------------------

// Applied when the menu's switch is on (PricingContext::roundTotals).
// A positive amount without its part below one currency unit.
qint64 roundDown(qint64 minor);
// What roundDown removes; 0 for zero and negative amounts.
qint64 roundingFor(qint64 minor);

// ---- moments ---------------------------------------------------------------

// "dd.MM.yyyy HH:mm" of the date-time's own fields, its zone left as it is
// (callers pass local times); the year unpadded: "05.03.2025 09:07". Empty
// for an invalid date-time.
QString fmtDateTime(const QDateTime &moment);

// ---- shared pieces ----------------------------------------------------------

// Digits grouped by three from the right with spaces: "1234567" -> "1 234 567".
QString groupThousands(QStringView digits);

// Where the caret goes in text grouped that way: just after the `typed`-th
// character that is not a group blank ("1 234" and 2 give 3).
int caretAfterTyped(QStringView shown, int typed);

// Money taken wide and brought back to the 64-bit count saturated: a runaway
// quantity shows a huge amount instead of a wrapped negative one.
qint64 saturatedMinor(__int128 value);

} // namespace velk::core
