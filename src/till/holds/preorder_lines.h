#pragma once

#include "core/json.h"
#include "core/order_model.h"
#include "platform/namespaces.h"

#include <QList>

namespace velk::core {
struct PricingContext;
} // namespace velk::core

namespace velk::till {

// The order lines a stored preorder (a hold's or a banquet's) gives against
// today's menu, and how many of its lines named a product the menu no
// longer has.
struct PreorderLines
{
    QList<OrderLine> lines;
    int dropped = 0;

    // Each line object in order. A line of the wrong shape is skipped
    // without counting; a gone product is counted as dropped; a gone size,
    // option or promotion leaves the rest of the line. Never throws.
    static PreorderLines from(const Json &lines, const PricingContext &pricing);
};

} // namespace velk::till
