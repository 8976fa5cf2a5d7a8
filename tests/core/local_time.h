#pragma once

#include <QDateTime>

// A local wall-clock time: whatever TZ the test runs under, the code under
// test must see exactly this date and time.
inline QDateTime local(int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::LocalTime);
}
