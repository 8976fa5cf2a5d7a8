#pragma once

#include <QString>

#include "platform/namespaces.h"

namespace velk::core {

// What a shop scale's EAN-13 label carries: prefix 22 to 29, a five-digit
// product number and the weight (positions 1-2, 3-7 and 8-12 of the code).
struct WeightLabel
{
    int grams = 0;  // above 0; millilitres for goods sold by the litre
    QString plu;    // as printed, leading zeros kept
    QString prefix; // "22" to "29"
};

} // namespace velk::core
