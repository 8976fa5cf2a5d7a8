#include "office/expense_line.h"

#include "core/office_widget_rules.h"
#include "office/stock_captions.h"

#include <QDateTime>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace velk::office {

namespace {

// The local date of an expense's moment. The service keeps the local time it
// was given, without an offset: its date is the one written, read without
// the C library's local time, which re-reads the zone for every row where TZ
// is not set (years of daily rows: tens of milliseconds). A moment with an
// offset is moved into `zone`.
QDate localDate(const QString &text, const QTimeZone &zone)
{
    constexpr qsizetype kDateLength = 10; // "2025-03-07"
    const QStringView time = QStringView(text).mid(std::min(kDateLength, text.size()));
    const bool offset = time.contains(u'Z') || time.contains(u'+') || time.contains(u'-');
    if (!time.isEmpty() && !offset) {
        // Read as written, in UTC, where no zone is consulted.
        const QDateTime written = QDateTime::fromString(text + u'Z', Qt::ISODateWithMs);
        return written.isValid() ? written.date() : QDate();
    }
    const QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid())
        return {};
    // A zone the time-zone data does not know reads as the C library reads it.
    return offset && zone.isValid() ? at.toTimeZone(zone).date() : at.toLocalTime().date();
}

} // namespace

ExpenseLine ExpenseLine::fromJson(const Json &expense)
{
    return fromJson(expense, QTimeZone::systemTimeZone());
}

ExpenseLine ExpenseLine::fromJson(const Json &expense, const QTimeZone &zone)
{
    ExpenseLine line;
    line.category = memberText(expense, "category");
    line.note = memberText(expense, "note");
    const auto location = expense.is_object() ? expense.find("locationId") : expense.end();
    line.wholeOrganisation = location == expense.end() || location->is_null();
    const auto amount = expense.is_object() ? expense.find("amount") : expense.end();
    if (amount != expense.end() && amount->is_number_integer())
        line.amount = amount->get<qint64>();
    else if (amount != expense.end() && amount->is_number())
        line.amount = std::llround(amount->get<double>());
    const QDate date = localDate(memberText(expense, "incurredAt"), zone);
    if (date.isValid())
        line.date = date.toString(QStringLiteral("dd.MM.yyyy"));
    return line;
}

bool ExpenseLine::matches(const QString &query) const
{
    return officeSearchMatch(query, {QVariant(category), QVariant(note)});
}

QString ExpenseLine::dateAndNote() const
{
    return note.isEmpty() ? date : date + QStringLiteral(" · ") + note;
}

} // namespace velk::office
