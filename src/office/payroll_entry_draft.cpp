/*
 * Turns the typed texts into a save result and a comparable snapshot; the amount is parsed afresh
 * on each call.
 */
#include "office/payroll_entry_draft.h"

#include "core/numbers/format.h"

namespace velk::office {

bool PayrollEntryDraft::moneyOut() const
{
    return kind == u"payout" || kind == u"advance";
}

qint64 PayrollEntryDraft::amount() const
{
    return parseMoneyInput(amountText);
}

core::Snapshot PayrollEntryDraft::snapshot() const
{
    // The switch goes in as set, even while hidden; result() masks it, so a "fine" with fromCash
    // set saves false.
    return core::Snapshot::list({kind, amountText.trimmed(), note.trimmed(), fromCash});
}

PayrollEntryResult PayrollEntryDraft::result() const
{
    return {.kind = kind, .amount = amount(), .note = note.trimmed(), .fromCash = moneyOut() && fromCash};
}

} // namespace velk::office
