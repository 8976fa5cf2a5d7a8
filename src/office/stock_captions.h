#pragma once

#include "core/json.h"
#include "core/numbers/decimal.h"
#include "platform/namespaces.h"

#include <QDate>
#include <QString>

#include <optional>

namespace velk::i18n {
struct PurchaseOrdersL;
} // namespace velk::i18n

namespace velk::office {

// The date and number captions of the stock screens. Quantities and unit
// costs are exact decimals from the text typed or received to the caption.

// A day key "2026-03-05" as "05.03.2026"; a text of any other shape as it is.
QString fmtDay(const QString &dayKey);
// An ISO-8601 moment as the device's local "DD.MM.YYYY HH:MM"; "" for a
// value that is not such a text.
QString fmtDate(const Json &value);
// "<year>-<MM>-<DD>" of the date's own fields, the year unpadded.
QString dayKey(QDate date);
// A best-before day as it travels in `expiresAt`: the day key of the picked
// local day, never shifted to another time zone.
QString expiryDayKey(QDate date);
// A number or text of the service as text: "17", "A-17"; "" for anything else.
QString jsonText(const Json &value);
// jsonText of an object's member; "" when the value is no object or lacks it.
QString memberText(const Json &object, const char *key);

// "Заказ №17"; none without a number.
std::optional<QString> docNumber(const Json &order, const PurchaseOrdersL &texts);
// The supplier's invoice by its trimmed number and its day; none without both.
std::optional<QString> invoiceText(const Json &order, const PurchaseOrdersL &texts);
// A purchase order's row caption: its number, when it was created, its line
// count and its invoice, the empty ones left out, joined by " · ".
QString orderCaption(const Json &order, const PurchaseOrdersL &texts);
// Whether an order matches a search by its supplier, invoice number or number.
bool orderMatches(const Json &order, const QString &query);

// A decimal's text with its whole part grouped by three: "1234567.25" ->
// "1 234 567.25"; anything after a second point is dropped, a trailing point
// stays. A leading minus stands outside the groups.
QString groupDigits(const QString &text);
// Typed text as a number: spaces dropped, "," read as "."; none for an empty
// text or one that does not read.
std::optional<Decimal> parseNum(const QString &text);
// The exact value rounded half away from zero at `places` decimals, without
// trailing zeros, grouped: 0.125 at 2 -> "0.13", 1234.5 at 3 -> "1 234.5".
QString decimalCaption(const Decimal &value, int places);

} // namespace velk::office
