/*
 * Reads time-bound price rules and finds the one that sets a product's price at a given moment.
 * activePriceRule passes over rules that don't price the product or that isOpen finds closed, and
 * ranks the rest by priority, then by id.
 */
#include "core/menu/menu_price_rule.h"

#include "core/menu/record_reading.h"

#include <algorithm>

namespace velk::core {

MenuPriceRule MenuPriceRule::fromJson(const Json &j)
{
    MenuPriceRule rule;
    // Required because activePriceRule settles equal priorities by it.
    rule.id = json::req<QString>(j, "id");
    rule.name = json::optOr<QString>(j, "name", {});
    if (const Json *days = records::optValue(j, "daysOfWeek")) {
        json::reqArray(*days, "daysOfWeek");
        // Numbers outside 1..7 match no weekday; the clamp keeps a huge one
        // from wrapping into the range.
        for (const Json &day : *days)
            rule.daysOfWeek.append(int(std::clamp<qint64>(records::wholeOf(day, "daysOfWeek"), -1, 8)));
    }
    rule.startMinute = records::optWholeOrNone(j, "startMinute");
    rule.endMinute = records::optWholeOrNone(j, "endMinute");
    rule.priority = records::optWhole(j, "priority", 0);
    if (const Json *prices = records::optValue(j, "prices")) {
        json::reqObject(*prices, "prices");
        rule.prices.reserve(qsizetype(prices->size()));
        for (auto it = prices->begin(); it != prices->end(); ++it)
            rule.prices.insert(json::toQString(it.key()), records::wholeOf(it.value(), "prices"));
    }
    return rule;
}

bool MenuPriceRule::isOpen(const QDateTime &at) const
{
    if (!daysOfWeek.isEmpty() && !daysOfWeek.contains(at.date().dayOfWeek()))
        return false;
    if (!startMinute || !endMinute)
        return true;
    const int m = at.time().hour() * 60 + at.time().minute();
    if (*endMinute >= *startMinute)
        return *startMinute <= m && m < *endMinute;
    // The window crosses midnight, so one side is enough. For 1320 to 120 (22:00 to 02:00), 23:30
    // is 1410 and passes the first test, 01:00 is 60 and passes the second, and 12:00 is 720 and
    // fails both.
    return m >= *startMinute || m < *endMinute;
}

const MenuPriceRule *activePriceRule(const QString &productId, const QList<MenuPriceRule> &rules,
                                     const QDateTime &at)
{
    // Points into `rules`, so the result is valid only while the caller's list stays alive and
    // unchanged.
    const MenuPriceRule *candidate = nullptr;
    for (const MenuPriceRule &rule : rules) {
        if (!rule.prices.contains(productId) || !rule.isOpen(at))
            continue;
        // With open rules "c" at priority 1, "b" at 5 and "a" at 5, the candidate goes from "c" to
        // "b" to "a", whatever the order of the last two.
        if (!candidate || rule.priority > candidate->priority ||
            (rule.priority == candidate->priority && rule.id < candidate->id))
            candidate = &rule;
    }
    return candidate;
}

} // namespace velk::core
