#pragma once

#include "platform/namespaces.h"

#include <QDate>

namespace velk::office {

// A picked range of calendar days, both included.
struct ReportDays
{
    QDate first;
    QDate last;

    bool operator==(const ReportDays &) const = default;
};

} // namespace velk::office
