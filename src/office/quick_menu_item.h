#pragma once

#include "platform/namespaces.h"

#include <QString>

namespace velk::office {

// A product as a quick menu's editor shows it: the offer lists it and the
// chips draw it, so one list serves both without a copy.
struct QuickMenuItem
{
    QString id;
    QString caption;
};

} // namespace velk::office
