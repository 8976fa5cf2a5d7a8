#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace velk::office {

// One attendance entry as the timesheet shows and edits it: the times in
// local time, the clock-out none while the entry is still open.
struct AttendanceLine
{
    QString id;
    QString name;
    QString position; // empty when the service names none
    QDateTime clockedInAt;
    std::optional<QDateTime> clockedOutAt;

    // An entry of the service's answer; a clock-in that does not read as a
    // time is invalid.
    static AttendanceLine fromJson(const Json &entry);

    bool open() const { return !clockedOutAt; }
    // "09:05 – 18:00", or the clock-in and `notClosedYet`; times only, also
    // when the clock-out falls on a later day.
    QString times(const QString &notClosedYet) const;

    // The day the service is asked for ("2025-03-07") and the day bar's
    // label ("07.03.2025").
    static QString dayKey(QDate day);
    static QString dayLabel(QDate day);
};

} // namespace velk::office
