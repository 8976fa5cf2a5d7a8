/*
 * Turns a stored price list into editable state and back into a save body, and words a stored list
 * for the list screen. The constructor reads the stored members tolerantly: what has the wrong
 * type leaves the default in place. The setters then change days and lines, and fields() sends
 * only the complete lines, in the same minor units they are held in. The summary works straight on
 * the stored row, without a draft.
 */
#include "office/price_list_draft.h"

#include "core/numbers/format.h"
#include "i18n/price_lists_l.h"
#include "office/active_switch.h"
#include "office/stock_captions.h"
#include "office/stored_member.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace velk::office {

namespace {

// A stored number as a whole one, cut towards zero; none for anything else.
std::optional<qint64> wholeOf(const Json *value)
{
    if (!value || !value->is_number())
        return std::nullopt;
    const double number = value->get<double>();
    // The bound lies below 2^53, about 9.007e15, up to which a double holds every whole number,
    // and well inside qint64, so the cast below can't overflow.
    if (!std::isfinite(number) || std::abs(number) > 9e15)
        return std::nullopt;
    return qint64(std::trunc(number));
}

qint64 floorMod(qint64 value, qint64 by)
{
    // The % operator keeps the sign of the left side: -30 % 60 is -30, which becomes 30 here. `by`
    // must be above 0.
    const qint64 rest = value % by;
    return rest < 0 ? rest + by : rest;
}

// A stored minute as the time of day the form shows: the hour modulo 24.
std::optional<int> minuteOfDay(const Json *value)
{
    const std::optional<qint64> minutes = wholeOf(value);
    if (!minutes)
        return std::nullopt;
    // 1500 minutes are hour 25, which wraps to hour 1, and the result is 60, shown as 01:00.
    const qint64 hour = floorMod(*minutes / 60, 24);
    return int(hour * 60 + floorMod(*minutes, 60));
}

QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

PriceListDraft::PriceListDraft(std::optional<Json> row, QString locationId)
    : m_row(std::move(row))
    , m_locationId(std::move(locationId))
{
    // Set before the early return, so a new draft gets its switch state from here too.
    active = startsActive(m_row);
    if (!m_row)
        return;
    const Json &stored = *m_row;
    if (const Json *text = storedMember(stored, "name"); text && text->is_string())
        name = text->get<QString>();
    // A list that stores no location applies everywhere.
    allLocations = storedMember(stored, "locationId") == nullptr;
    if (const Json *days = storedMember(stored, "daysOfWeek"); days && days->is_array()) {
        for (const Json &day : *days) {
            if (const std::optional<qint64> number = wholeOf(&day)) {
                // The clamp keeps the cast to int in range. A day outside 1..7 is kept, not
                // dropped, so it goes back out with the save.
                const int whole = int(std::clamp<qint64>(*number, -1'000'000, 1'000'000));
                // Each day is held once, which hasDay() and the saved array rely on.
                if (!m_days.contains(whole))
                    m_days.append(whole);
            }
        }
    }
    startMinute = minuteOfDay(storedMember(stored, "startMinute"));
    endMinute = minuteOfDay(storedMember(stored, "endMinute"));
    if (const std::optional<qint64> priority = wholeOf(storedMember(stored, "priority")))
        priorityText = QString::number(*priority);
    if (const Json *items = storedMember(stored, "items"); items && items->is_array()) {
        for (const Json &item : *items) {
            Line line;
            line.productId = memberText(item, "productId");
            if (const Json *price = storedMember(item, "price"); price && price->is_number()) {
                line.price = qint64(std::llround(price->get<double>()));
                // A stored price of 0 keeps its value but leaves the field empty, and such a line
                // doesn't count as complete.
                if (*line.price != 0)
                    line.priceText = formatMoney(*line.price);
            }
            // Incomplete lines are loaded as well, so the form shows them; fields() leaves them
            // out.
            m_lines.append(line);
        }
    }
}

QString PriceListDraft::fmtMinutes(qint64 minutes)
{
    return twoDigits(floorMod(minutes / 60, 24)) + u':' + twoDigits(floorMod(minutes, 60));
}

qsizetype PriceListDraft::itemCount(const Json &row)
{
    const Json *items = storedMember(row, "items");
    return items && items->is_array() ? qsizetype(items->size()) : 0;
}

QStringList PriceListDraft::dayLabels(const PriceListsL &texts)
{
    return {texts.mon, texts.tue, texts.wed, texts.thu, texts.fri, texts.sat, texts.sun};
}

QString PriceListDraft::summary(const Json &row, const PriceListsL &texts)
{
    const QStringList labels = dayLabels(texts);
    QString days = texts.everyDay;
    // An absent or empty list of days means every day, and so does one in which no entry is a
    // usable number.
    if (const Json *stored = storedMember(row, "daysOfWeek");
        stored && stored->is_array() && !stored->empty()) {
        QStringList shown;
        for (const Json &day : *stored) {
            const std::optional<qint64> number = wholeOf(&day);
            if (!number)
                continue;
            // A day the week has no label for shows as stored, never read
            // past the labels.
            shown.append(*number >= 1 && *number <= labels.size() ? labels[qsizetype(*number - 1)]
                                                                  : QString::number(*number));
        }
        if (!shown.isEmpty())
            days = shown.join(QStringLiteral(", "));
    }
    const std::optional<qint64> start = wholeOf(storedMember(row, "startMinute"));
    const std::optional<qint64> end = wholeOf(storedMember(row, "endMinute"));
    // The window needs both ends; with only one stored the list reads as all day.
    const QString time = start && end ? fmtMinutes(*start) + u'\u2013' + fmtMinutes(*end) : texts.allDay;
    const QString place = storedMember(row, "locationId") ? texts.here : texts.everywhere;
    return days + QStringLiteral(" · ") + time + QStringLiteral(" · ") + place;
}

void PriceListDraft::setDay(int day, bool on)
{
    // Switching on a day that is already on changes nothing, so it keeps its place in the order.
    if (on && !m_days.contains(day))
        m_days.append(day);
    else if (!on)
        m_days.removeAll(day);
}

void PriceListDraft::addLine()
{
    m_lines.append(Line{});
}

void PriceListDraft::removeLine(qsizetype index)
{
    // An index outside the list is ignored, here and in the two setters below.
    if (index >= 0 && index < m_lines.size())
        m_lines.removeAt(index);
}

void PriceListDraft::setProduct(qsizetype index, const QString &productId)
{
    if (index >= 0 && index < m_lines.size())
        m_lines[index].productId = productId;
}

void PriceListDraft::setPriceText(qsizetype index, const QString &text)
{
    if (index < 0 || index >= m_lines.size())
        return;
    Line &line = m_lines[index];
    // The field reformatting what it shows is no typing: a stored price
    // stays exact.
    if (text == line.priceText)
        return;
    line.priceText = text;
    // A blank field means no price at all rather than a price of 0. Neither makes a complete line.
    line.price = text.trimmed().isEmpty() ? std::nullopt : std::optional<qint64>(parseMoneyInput(text));
}

bool PriceListDraft::isComplete(const Line &line)
{
    // A missing price counts as 0 and so fails the same test as a price of 0 or less.
    return !line.productId.isEmpty() && line.price.value_or(0) > 0;
}

bool PriceListDraft::hasCompleteLine() const
{
    return std::any_of(m_lines.begin(), m_lines.end(), &PriceListDraft::isComplete);
}

bool PriceListDraft::showsLinesHint() const
{
    // A draft without lines shows no hint, although isValid() still fails for it.
    return !m_lines.isEmpty() && !hasCompleteLine();
}

bool PriceListDraft::isValid() const
{
    return !name.trimmed().isEmpty() && hasCompleteLine();
}

int PriceListDraft::priority() const
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    const QString text = priorityText.trimmed();
    // Lets "+5" and "-3" through and turns "1.5", "abc" and an empty field into 0.
    if (!whole.match(text).hasMatch())
        return 0;
    bool ok = false;
    const int value = text.toInt(&ok);
    // Digits alone don't guarantee a fit: "99999999999" passes the pattern but overflows int, so
    // it gives 0.
    return ok ? value : 0;
}

Json PriceListDraft::fields() const
{
    // Sorts a copy, so m_days keeps the order of switching, while days switched on as 5, 1, 3 go
    // out as 1, 3, 5. Two drafts with the same days therefore give equal bodies whatever the order
    // of the clicks.
    QList<int> days = m_days;
    std::sort(days.begin(), days.end());
    Json daysJson = Json::array();
    for (int day : days)
        daysJson.push_back(day);
    Json items = Json::array();
    for (const Line &line : m_lines) {
        // The price can be dereferenced because isComplete() accepts only a line that has one.
        if (isComplete(line))
            items.push_back(Json{{"productId", line.productId}, {"price", *line.price}});
    }
    // An unset minute goes out as an explicit null, so the key is present either way.
    const auto minute = [](const std::optional<int> &value) { return value ? Json(*value) : Json(); };
    return Json{{"name", name.trimmed()},
                {"locationId", allLocations ? Json() : Json(m_locationId)},
                {"isActive", active},
                {"daysOfWeek", daysJson},
                {"startMinute", minute(startMinute)},
                {"endMinute", minute(endMinute)},
                {"priority", priority()},
                {"items", items}};
}

} // namespace velk::office
