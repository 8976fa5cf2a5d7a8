#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include "platform/namespaces.h"

namespace velk::core {

// How dates and moments are written into request bodies and queries.
namespace wire {

// "2026-03-07": the year as a plain number, month and day with two digits.
QString dayKey(QDate date);
// "2026-03": the first seven characters of the ISO-8601 date.
QString monthKey(QDate date);
// The moment in UTC with milliseconds and "Z": "2026-03-07T05:00:00.000Z".
QString utcIso(const QDateTime &moment);
// The local date and time without a zone designator: "2026-03-07T10:00:00.000".
QString localIso(const QDateTime &moment);

} // namespace wire

} // namespace velk::core
