#pragma once

#include <QString>

#include "platform/namespaces.h"

namespace velk::printing {

// One item taken back, as the return slip prints it: its name already in the
// receipt language, its price in minor units and the quantity returned.
struct ReturnItem
{
    QString name;
    qint64 price = 0;
    double qty = 1;
};

} // namespace velk::printing
