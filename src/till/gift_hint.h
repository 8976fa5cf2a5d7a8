#pragma once

#include "core/menu_sales.h"

namespace velk::inline till {

// A gift whose threshold the order has at least half reached.
struct GiftHint
{
    qint64 missing = 0; // minor units still short of the threshold
    MenuPromotion promo;
};

} // namespace velk::inline till
