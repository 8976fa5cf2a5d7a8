#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

#include <optional>

namespace velk::till {

// One row of the chooser of the name printed as cashier on receipts.
struct ReceiptCashierOption
{
    QString group; // the section caption
    std::optional<QString> id;
    QString label;
    QString mode; // "current", "opener" or "user"

    // In order: the current cashier; the shift's opener when the shift
    // names one; everyone on shift; all staff. `candidates` is the service's
    // {onShift, staff}: a missing or non-list list counts as empty, an entry
    // without a text `id` is left out (its name, when not a text, shows as
    // the id).
    static QList<ReceiptCashierOption> listFrom(const Json &candidates,
                                                const std::optional<QString> &openerName);
    // Shown selected: the same mode, and for "user" the label is the name
    // printed now.
    bool isSelected(const QString &currentMode, const QString &currentName) const;

    bool operator==(const ReceiptCashierOption &) const = default;
};

} // namespace velk::till
