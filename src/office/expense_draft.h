#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace velk::office {

// What the expense dialog holds while it is open, and the body it sends.
struct ExpenseDraft
{
    QString category;
    QString amountText; // as the money field shows it: whole units, grouped
    QString note;
    bool wholeOrganisation = true;
    QDateTime incurredAt; // local

    // A new expense at the present moment, for the whole organisation.
    static ExpenseDraft fresh(const QDateTime &now);
    // An expense of the register; without a date it starts at `now`.
    static ExpenseDraft of(const Json &expense, const QDateTime &now);

    // The amount in minor units: the field's whole units × 100, or the
    // stored amount while the field still shows what it opened with (an
    // amount with cents opens rounded and must not come back rounded).
    qint64 amount() const;
    bool canSave() const;
    // category, amount, note ("" when empty), locationId (null for the whole
    // organisation, else `locationId`), incurredAt (local, no zone), in order.
    Json fields(const QString &locationId) const;

private:
    std::optional<qint64> m_stored;
    QString m_storedText;
};

} // namespace velk::office
