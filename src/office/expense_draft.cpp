/*
 * Carries an expense, stored or new, into editable fields and back into the body to send. Opening
 * a stored one also remembers its exact amount and the text shown for it; the save check and the
 * body both get their amount through the method that compares against that pair.
 */
#include "office/expense_draft.h"

#include "core/numbers/format.h"
#include "core/service/wire_time.h"
#include "office/expense_line.h"
#include "office/stock_captions.h"

namespace velk::office {

ExpenseDraft ExpenseDraft::fresh(const QDateTime &now)
{
    ExpenseDraft draft;
    draft.incurredAt = now.toLocalTime();
    return draft;
}

ExpenseDraft ExpenseDraft::of(const Json &expense, const QDateTime &now)
{
    const ExpenseLine line = ExpenseLine::fromJson(expense);
    ExpenseDraft draft;
    draft.category = line.category;
    draft.note = line.note;
    draft.wholeOrganisation = line.wholeOrganisation;
    draft.amountText = formatMoneyInput(line.amount);
    draft.m_stored = line.amount;
    draft.m_storedText = draft.amountText;
    const QDateTime at = QDateTime::fromString(memberText(expense, "incurredAt"), Qt::ISODateWithMs);
    draft.incurredAt = at.isValid() ? at.toLocalTime() : now.toLocalTime();
    return draft;
}

qint64 ExpenseDraft::amount() const
{
    // A stored 12345 opens as 123 whole units; while the field shows that text the result is
    // 12345, where parsing would give 12300.
    if (m_stored && amountText == m_storedText)
        return *m_stored;
    return parseMoneyInput(amountText);
}

bool ExpenseDraft::canSave() const
{
    return !category.trimmed().isEmpty() && amount() > 0;
}

Json ExpenseDraft::fields(const QString &locationId) const
{
    Json out = Json::object();
    out["category"] = category.trimmed().toStdString();
    out["amount"] = amount();
    out["note"] = note.trimmed().toStdString();
    // A default Json is null, so for the whole organisation the key is sent as null rather than
    // left out.
    out["locationId"] = wholeOrganisation ? Json() : Json(locationId.toStdString());
    out["incurredAt"] = core::wire::localIso(incurredAt).toStdString();
    return out;
}

} // namespace velk::office
