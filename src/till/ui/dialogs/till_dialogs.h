#pragma once

#include "core/json.h"
#include "kit/screen_namespaces.h"
#include "kit/till/entry_dialogs.h"
#include "kit/till/pick_date_time.h"
#include "till/dialogs/discount_choice.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace velk::till {

// The till's own small dialogs, beside the kit's entry dialogs (an option,
// a number, a text) that this header brings along. Each opens as a centred
// modal over the context's page with the caller's title and a close button,
// and gives its result, or nothing when it is closed in any other way than
// its own confirm (or a chip). A confirm or chip closes its dialog once: a
// second tap queued behind it gives no second result.

// A weight or volume in the product's sale unit (to the thousandth), with the
// line amount at the unit price as it is typed. 380 wide.
QCoro::Task<std::optional<double>> pickWeight(QWidget *context, std::optional<double> initial, QString title,
                                              QString unit, qint64 unitPrice);

// Part of an order's total taken ahead by one method: [{method, amount}] with
// 0 < amount < the total (rounded down to whole units when the location
// rounds totals: `roundTotals`). 420 wide.
QCoro::Task<std::optional<Json>> takePrepayment(QWidget *context, QString currency, qint64 total,
                                                bool roundTotals);

// Whether the customer's bonuses go on this order: `maximum` to redeem that
// much, 0 to redeem none. 420 wide.
QCoro::Task<std::optional<qint64>> pickBonusRedemption(QWidget *context, QString currency, qint64 maximum);

// The order discount: a saved preset, or a manual option the caller shows
// and marks itself. 520 wide.
QCoro::Task<std::optional<DiscountChoice>>
pickDiscount(QWidget *context, std::function<QString(int)> optionLabel,
             std::function<bool(int)> optionSelected,
             std::function<bool(const DiscountPreset &)> presetSelected,
             std::function<QString(const DiscountPreset &)> presetSubtitle, QList<DiscountPreset> presets,
             QString title);

// The till forms' bounds: from 24 hours ago to 365 days ahead.
QCoro::Task<std::optional<QDateTime>> pickTillDateTime(QWidget *context, QDateTime initial);

} // namespace velk::till
