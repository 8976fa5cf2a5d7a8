#pragma once

#include <QString>

#include "platform/namespaces.h"

namespace velk::till {

// One line that a promotion applied by hand adds: a product at a unit price.
struct PromotionLine
{
    QString productId;
    qint64 price = 0; // minor units

    bool operator==(const PromotionLine &) const = default;
};

} // namespace velk::till
