#pragma once

#include "platform/namespaces.h"

#include <QRgb>
#include <QString>

namespace velk::office {

// The change of a figure against the previous period, as a stat tile shows it
// under its value ("▲ 12%") in the colour that says better or worse.
struct ReportDelta
{
    QString text;
    QRgb colour = 0;

    bool operator==(const ReportDelta &) const = default;
};

} // namespace velk::office
