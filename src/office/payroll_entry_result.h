#pragma once

#include "platform/namespaces.h"

#include <QString>

namespace velk::office {

// What the entry form was saved with: the amount in minor units (whole
// currency units times 100), the note trimmed, and the till only for money
// paid out.
struct PayrollEntryResult
{
    QString kind;
    qint64 amount = 0;
    QString note;
    bool fromCash = false;
};

} // namespace velk::office
