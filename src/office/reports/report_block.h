#pragma once

#include "platform/namespaces.h"

#include <QList>
#include <QPair>
#include <QRgb>
#include <QString>

#include <optional>
#include <variant>

namespace velk::office {

// A printable block of a report tab: what the PDF of the tab is made of. The
// four kinds form one closed family, held by value and never changed once
// made, so a tab's blocks can be handed to a worker thread as they stand.

// One label/value line. `sub` is a smaller line under the label, `valueSub`
// one under the value; `strong` sets the label bold; `indent` shifts the line
// towards the reading end by steps; `colour` colours the value.
struct ReportLine
{
    QString label;
    std::optional<QString> sub;
    QString value;
    std::optional<QString> valueSub;
    bool strong = false;
    int indent = 0;
    std::optional<QRgb> colour;

    bool operator==(const ReportLine &) const = default;
};

struct ReportHeading
{
    QString text;

    bool operator==(const ReportHeading &) const = default;
};

// A group of stat tiles, each a (label, value) pair of texts.
struct ReportStats
{
    QList<QPair<QString, QString>> items;

    bool operator==(const ReportStats &) const = default;
};

// An explanatory note in small grey type.
struct ReportNote
{
    QString text;

    bool operator==(const ReportNote &) const = default;
};

using ReportBlock = std::variant<ReportLine, ReportHeading, ReportStats, ReportNote>;

} // namespace velk::office
