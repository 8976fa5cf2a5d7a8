#pragma once

#include "core/order_model.h"
#include "displays/customer_display_snapshot.h"
#include "platform/namespaces.h"
#include "till/payment/payment_progress.h"

#include <QMap>
#include <QString>

#include <optional>

namespace velk::displays {

// The screenful of the guests' display for the till's order: its lines,
// totals and, while the payment dialog is open, the payment's progress, the
// texts in `language` (Russian where the main table has none). `qrPaths`:
// payment method key -> picture of its QR code; `roundTotals`: the total is
// cut to whole currency units; `menu`: the one the till holds (null: none),
// for the payment methods' names.
CustomerDisplaySnapshot buildDisplaySnapshot(const TillOrder &order, const QString &currency,
                                             const QString &language,
                                             const std::optional<till::PaymentProgress> &progress,
                                             const QMap<QString, QString> &qrPaths, bool roundTotals,
                                             const Menu *menu);

// One order line as the guests see it.
DisplayLine displayLineOf(const OrderLine &line, const QString &language);

} // namespace velk::displays
