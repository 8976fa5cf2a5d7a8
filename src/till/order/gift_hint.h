#pragma once

#include "core/menu/menu_sales.h"
#include "platform/namespaces.h"

namespace velk::till {

// A gift whose threshold the order has at least half reached.
struct GiftHint
{
    qint64 missing = 0; // minor units still short of the threshold
    MenuPromotion promo;
};

} // namespace velk::till
