#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace velk::office {

// The service's sales forecast of the coming days, as the forecast page
// lays it out: each day's revenue, checks and average check, the past days
// it rests on and its expected checks and revenue by hour. Money is in minor
// units. The page reads it leniently: a missing number, or one of another
// type, counts as 0, a missing list as empty.
struct SalesForecast
{
    struct Day
    {
        QString day;     // "YYYY-MM-DD"
        int weekday = 0; // 1 Monday … 6 Saturday, 0 or 7 Sunday
        double revenue = 0;
        double checks = 0;
        double averageCheck = 0;
        QStringList basis;
        QList<double> checksByHour;
        QList<double> revenueByHour;
    };

    int weeks = 4;
    QString today;
    QString tomorrow;
    bool hasHistory = false; // the location has a first paid order
    QList<Day> days;

    static SalesForecast fromJson(const Json &answer);

    // Whether the page shows the forecast, or only the card that there is
    // no history yet.
    bool showsForecast() const { return hasHistory && !days.isEmpty(); }
    // The index of the day `key` names (today's while none is chosen); the
    // first day when no day matches.
    int selectedIndex(const std::optional<QString> &key) const;
    // The hours shown for every day: from the first to the last at which
    // some day expects checks; 0 to 23 when none does.
    std::pair<int, int> hourRange() const;
    // Every hour labelled up to 14 hours, else every second.
    int hourLabelStep() const;
    // Some day rests on fewer past days than `weeks`.
    bool shortHistory() const;
    double revenueTotal() const;
    double checksTotal() const;
    // The total's average check in minor units: 0 without checks.
    qint64 averageTotal() const;

    // "Пн" … "Вс" for weekday 1 … 7, Sunday for 0 too.
    static QString weekdayLabel(int weekday);
    // The weekday and DD.MM, after "Сегодня, " or "Завтра, " for those days.
    QString dayLabel(const Day &day) const;
    // A check count: from 10 a whole number, grouped by thousands; below it
    // one decimal without a trailing ".0".
    static QString checksText(double checks);
    // "1 234": a space before every group of three digits from the right.
    static QString checksInt(qint64 checks);
};

} // namespace velk::office
