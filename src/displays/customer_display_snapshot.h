#pragma once

#include "core/json.h"
#include "displays/customer_display_phase.h"
#include "displays/display_line.h"
#include "displays/display_payment.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

#include <optional>

namespace velk::displays {

// One screenful of the guests' display, self-contained: every text but the
// display's own captions already in the guests' language, every amount in
// minor units. The till builds it, sends it as JSON text and the display
// reads it back.
struct CustomerDisplaySnapshot
{
    CustomerDisplayPhase phase = CustomerDisplayPhase::idle;
    QString locale = QStringLiteral("ru");
    QString currency;
    QList<DisplayLine> lines;
    qint64 subtotal = 0;
    qint64 promoSavings = 0;
    qint64 discount = 0;
    qint64 prepaid = 0;
    qint64 rounding = 0; // 0..99, dropped by rounding the total down
    qint64 total = 0;    // what the guest still has to pay
    std::optional<DisplayPayment> payment;
    qint64 change = 0; // the thank-you page's

    // The fixed idle screenful: Russian, no currency, nothing to show.
    static const CustomerDisplaySnapshot &idle();

    // Keys in this order; rounding only above 0, payment only when present.
    Json toJson() const;
    // The compact JSON text: one snapshot always gives one text.
    QString toText() const;
    // Missing or null keys read as the defaults (an unknown phase as idle, a
    // payment that is no object as none); a wrong type or an integer out of
    // range throws JsonShapeError.
    static CustomerDisplaySnapshot fromJson(const Json &j);

    bool operator==(const CustomerDisplaySnapshot &) const = default;
};

} // namespace velk::displays
