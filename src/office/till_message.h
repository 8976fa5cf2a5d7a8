#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace velk::office {

// A till message as the messages screens show it, read leniently from the
// store's copy of the service's object: a key that is absent, null or of
// another type reads as its default, so an odd message still shows.
struct TillMessage
{
    QString id;
    QString title;
    QString body;
    bool important = false; // only true counts
    bool system = false;    // kind "system"
    std::optional<QString> authorName;
    bool allLocations = false;
    std::optional<QDateTime> createdAt; // local time; none when absent or unreadable
    bool read = false;                  // only true counts

    static TillMessage from(const Json &message);

    // The row's second line: the time, the author, "all locations" and
    // "system", each when it applies, joined by " · ".
    QString detailLine() const;
};

} // namespace velk::office
