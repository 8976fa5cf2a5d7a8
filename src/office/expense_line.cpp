#include "office/expense_line.h"

#include "core/office_widget_rules.h"
#include "office/stock_captions.h"

#include <QDateTime>
#include <QVariant>

#include <cmath>

namespace velk::office {

ExpenseLine ExpenseLine::fromJson(const Json &expense)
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
    const QDateTime at = QDateTime::fromString(memberText(expense, "incurredAt"), Qt::ISODateWithMs);
    if (at.isValid())
        line.date = at.toLocalTime().toString(QStringLiteral("dd.MM.yyyy"));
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
