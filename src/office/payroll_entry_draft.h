#pragma once

#include "core/snapshot.h"
#include "office/payroll_entry_result.h"
#include "platform/namespaces.h"

#include <QString>

namespace velk::office {

// The entry form as typed: a kind, the amount in whole units as text, a
// note and the till switch. The switch is kept while another kind hides
// it, and counts only for a payout or an advance.
class PayrollEntryDraft
{
public:
    QString kind = QStringLiteral("payout");
    QString amountText;
    QString note;
    bool fromCash = false;

    // A payout or an advance: money that may leave the till.
    bool moneyOut() const;
    qint64 amount() const;
    bool canSave() const { return amount() > 0; }
    // What the unsaved-changes guard compares.
    core::Snapshot snapshot() const;
    PayrollEntryResult result() const;
};

} // namespace velk::office
