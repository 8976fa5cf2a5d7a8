#pragma once

#include "core/json.h"
#include "office/reports/report_delta.h"
#include "platform/namespaces.h"

#include <QDateTime>
#include <QRgb>
#include <QString>

#include <optional>

namespace velk::office {

struct ReportContext;

// The small texts every report tab shares.

inline constexpr QRgb kReportGreen = 0xFF248A3D;
inline constexpr QRgb kReportRed = 0xFFD70015;
inline constexpr QRgb kReportGrey = 0xFFAEAEB2;

// What joins the parts of a label or a sub line: " · ".
inline const QString kReportDot = QStringLiteral(" · ");
// The sign before an amount that goes out: U+2212, never a hyphen.
inline const QString kReportMinus = QStringLiteral("\u2212");

// A value of the document that is there: neither absent nor null.
inline bool reportPresent(const core::Json &value)
{
    return !value.is_null();
}

// An amount of minor units as the tabs show it: whole units rounded half away
// from zero, a blank and the menu's currency. Absent, null or not a number
// counts as 0.
QString reportMoney(const core::Json &amount, const ReportContext &context);
// The sold quantity of an item with `quantity` and `weightUnit`: "3 шт", or
// the weight with the language's unit label ("1,250 кг").
QString reportSoldQty(const core::Json &item, const ReportContext &context);
// The change of a figure against the previous period: "▲ 12%" green, "▼ 5%"
// red, "= как раньше" grey, "▲ новое" green from nothing; none when either
// value is not a number or both are 0.
std::optional<ReportDelta> reportDelta(const core::Json &current, const core::Json &previous,
                                       const ReportContext &context);
// A count of the document as it was received: "12", "2.5"; one the service
// left out reads as "0".
QString reportCount(const core::Json &value);
// Figures put into a sentence ("17 100 000 UZS", "01.12 – 05.12") keep
// their order in `language` written right to left, where the blanks and
// dashes between them would otherwise reverse them; unchanged elsewhere.
QString reportFigures(const QString &figures, const QString &language);
// Words in a value's column, which lays its text out left to right for the
// figures: in a language written right to left the words keep their own
// direction ("20 UZS فائض" reads as the sentence); unchanged elsewhere.
QString reportPhrase(const QString &text, const QString &language);
// The same inside a sentence of a tab: its figures kept in their order in a
// language written right to left (reportFigures).
QString reportMoneyIn(const core::Json &amount, const ReportContext &context);
// A text with a "{percent}" placeholder filled with `percent` as received
// ("маржа 12.5%"). Right to left the figure and its sign are kept together
// in their order, where the sign would otherwise stray from the number.
QString reportPercentText(const QString &text, const core::Json &percent, const ReportContext &context);
// A text of the document; anything else reads as empty.
QString reportText(const core::Json &value);
// A number of the document; anything else (or not finite) reads as 0.
double reportNumber(const core::Json &value);
// A moment of the document as the device's local day and time ("05.03.2025
// 09:07"): one with a zone is turned to local time, one without is taken as
// local. A text that is not a moment reads as empty. Kept in its order in a
// language written right to left, as reportFigures does.
QString reportTime(const core::Json &at, const ReportContext &context);
// An instant on the device's clock (the context's zone).
QDateTime reportLocal(const QDateTime &instant, const ReportContext &context);
// A member of an object, or null when the object is none or lacks it.
const core::Json &reportField(const core::Json &object, const char *key);

} // namespace velk::office
