/*
 * Reads a sales forecast answer into plain values and derives what its page shows from them.
 * fromJson is tolerant: fields of the wrong type become zeros, empty texts or empty lists, so the
 * other methods need no JSON checks. The totals, the hour range and the history test are worked
 * out from days on each call, with nothing cached.
 */
#include "office/sales_forecast.h"

#include "i18n/sales_forecast_l.h"
#include "i18n/string_table.h"
#include "shell/business_day.h"

#include <algorithm>
#include <cmath>

namespace velk::office {

namespace {

// A number of the answer; anything else (absent, null, text) counts as 0.
double numberIn(const Json &object, const char *key)
{
    if (!object.is_object())
        return 0;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number())
        return 0;
    const double value = it->get<double>();
    return std::isfinite(value) ? value : 0;
}

QString textIn(const Json &object, const char *key)
{
    if (!object.is_object())
        return {};
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

const Json &listIn(const Json &object, const char *key)
{
    // Static, so the reference returned for a missing list stays valid after the call.
    static const Json none = Json::array();
    if (!object.is_object())
        return none;
    const auto it = object.find(key);
    return it != object.end() && it->is_array() ? *it : none;
}

QList<double> numbersIn(const Json &object, const char *key)
{
    QList<double> out;
    for (const Json &value : listIn(object, key)) {
        // An entry that is not a number is kept as 0, not skipped, because the position in the
        // list is the hour.
        const double number = value.is_number() ? value.get<double>() : 0;
        out.append(std::isfinite(number) ? number : 0);
    }
    return out;
}

} // namespace

SalesForecast SalesForecast::fromJson(const Json &answer)
{
    SalesForecast out;
    // The fraction is cut off, so 4.9 gives 4, and the clamp keeps the cast to int in range.
    // Without a number, weeks keeps its default.
    if (answer.is_object() && answer.contains("weeks") && answer["weeks"].is_number())
        out.weeks = int(std::clamp(std::trunc(answer["weeks"].get<double>()), -1e6, 1e6));
    out.today = textIn(answer, "today");
    out.tomorrow = textIn(answer, "tomorrow");
    out.hasHistory =
        answer.is_object() && answer.contains("firstSaleDay") && !answer["firstSaleDay"].is_null();
    for (const Json &day : listIn(answer, "days")) {
        Day d;
        d.day = textIn(day, "day");
        d.weekday = int(std::clamp(numberIn(day, "weekday"), -1e6, 1e6));
        d.revenue = numberIn(day, "revenue");
        d.checks = numberIn(day, "checks");
        d.averageCheck = numberIn(day, "averageCheck");
        // Entries that are not texts are left out, which also lowers the count that shortHistory
        // compares with weeks.
        for (const Json &key : listIn(day, "basis")) {
            if (key.is_string())
                d.basis.append(QString::fromStdString(key.get<std::string>()));
        }
        d.checksByHour = numbersIn(day, "checksByHour");
        d.revenueByHour = numbersIn(day, "revenueByHour");
        out.days.append(std::move(d));
    }
    return out;
}

// Without a key it looks for today. The fallback of 0 is returned for empty days too, so a caller
// must check that there is a day before indexing.
int SalesForecast::selectedIndex(const std::optional<QString> &key) const
{
    const QString wanted = key.value_or(today);
    for (int i = 0; i < days.size(); ++i) {
        if (days[i].day == wanted)
            return i;
    }
    return 0;
}

std::pair<int, int> SalesForecast::hourRange() const
{
    int first = -1;
    int last = -1;
    for (int hour = 0; hour < 24; ++hour) {
        for (const Day &day : days) {
            // The size check covers lists shorter than 24 hours. Hours rise, so last ends on the
            // latest hour with checks on any day: checks at 9 and at 21 give {9, 21}, and none at
            // all gives the full day.
            if (hour < day.checksByHour.size() && day.checksByHour[hour] > 0) {
                if (first < 0)
                    first = hour;
                last = hour;
            }
        }
    }
    if (first < 0)
        return {0, 23};
    return {first, last};
}

int SalesForecast::hourLabelStep() const
{
    const auto [first, last] = hourRange();
    // {9, 21} spans 13 hours and labels each one; the full day spans 24 and labels every second.
    return last - first + 1 <= 14 ? 1 : 2;
}

bool SalesForecast::shortHistory() const
{
    for (const Day &day : days) {
        // One day resting on fewer past days than weeks is enough: 3 basis entries against 4 weeks
        // gives true.
        if (day.basis.size() < weeks)
            return true;
    }
    return false;
}

double SalesForecast::revenueTotal() const
{
    double sum = 0;
    for (const Day &day : days)
        sum += day.revenue;
    return sum;
}

double SalesForecast::checksTotal() const
{
    double sum = 0;
    for (const Day &day : days)
        sum += day.checks;
    return sum;
}

// Divides the totals instead of averaging the daily averages, so busy days weigh more: 1000 over
// 10 checks and 300 over 2 give 1300 / 12, rounded to 108, not 125.
qint64 SalesForecast::averageTotal() const
{
    const double checks = checksTotal();
    if (checks == 0)
        return 0;
    const double average = revenueTotal() / checks;
    return std::isfinite(average) ? std::llround(average) : 0;
}

QString SalesForecast::weekdayLabel(int weekday)
{
    const SalesForecastL &t = salesForecastL();
    const QString names[] = {t.monday, t.tuesday, t.wednesday, t.thursday, t.friday, t.saturday, t.sunday};
    // Maps 1 to Monday and both 0 and 7 to Sunday. The second step is needed because % keeps the
    // sign in C++: -8 gives -2, then 5, a valid index.
    return names[((weekday + 6) % 7 + 7) % 7];
}

QString SalesForecast::dayLabel(const Day &day) const
{
    const SalesForecastL &t = salesForecastL();
    const QString label = weekdayLabel(day.weekday) + u' ' + shell::ddmm(day.day);
    // The empty check keeps a day without a key from matching a missing today.
    if (!day.day.isEmpty() && day.day == today)
        return t.today + QStringLiteral(", ") + label;
    if (!day.day.isEmpty() && day.day == tomorrow)
        return t.tomorrow + QStringLiteral(", ") + label;
    return label;
}

QString SalesForecast::checksInt(qint64 checks)
{
    const bool negative = checks < 0;
    QString digits = QString::number(negative ? -checks : checks);
    // Works from the right, so the positions still to come do not shift: "1234567" becomes "1234
    // 567", then "1 234 567".
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u' ');
    return negative ? u'-' + digits : digits;
}

QString SalesForecast::checksText(double checks)
{
    if (!std::isfinite(checks))
        return QStringLiteral("0");
    if (checks >= 10)
        return checksInt(std::llround(checks));
    // Below 10 one decimal is kept, and dropped when it is 0: 2.46 reads "2.5", 3.0 reads "3" and
    // 9.96 rounds up to "10". The sign is taken from the rounded tenths, so -0.04 reads "0", not
    // "-0".
    const qint64 tenths = std::llround(checks * 10);
    const qint64 magnitude = tenths < 0 ? -tenths : tenths;
    QString text = (tenths < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 10);
    if (magnitude % 10 != 0)
        text += u'.' + QString::number(magnitude % 10);
    return text;
}

} // namespace velk::office
