#include "till/shift/worked_time.h"

#include <cmath>

namespace velk::till {

namespace {

std::optional<int> wholeMinutes(const Json &summary, const char *key)
{
    if (!summary.is_object() || !summary.contains(key) || summary[key].is_null())
        return std::nullopt;
    if (!summary[key].is_number())
        return 0;
    const double value = summary[key].get<double>();
    if (!std::isfinite(value) || value <= 0)
        return 0;
    // A day has far fewer minutes than an int holds; a wild value stays whole.
    return int(std::min(std::floor(value), 1e9));
}

} // namespace

int WorkedTime::minutes(const Json &summary)
{
    if (const auto open = wholeMinutes(summary, "openMinutes"))
        return *open;
    return wholeMinutes(summary, "minutes").value_or(0);
}

} // namespace velk::till
