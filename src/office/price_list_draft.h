#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velk::i18n {
struct PriceListsL;
}

namespace velk::office {

// A price list as its form edits it, and how the list screen reads a stored
// one. A list replaces the price of its products on its days (none: every
// day), inside its time window (none: all day), here or at every location.
class PriceListDraft
{
public:
    // One product line: the product, and the price in minor units. A stored
    // price stays exact (cents and all) until its field is typed in: the
    // field shows it rounded to whole units.
    struct Line
    {
        QString productId;
        std::optional<qint64> price;
        QString priceText;
    };

    // From the stored list; none for a new one. `locationId`: the location
    // whose screen opened the form.
    PriceListDraft(std::optional<Json> row, QString locationId);

    // Minutes after midnight as "HH:MM": the hour taken modulo 24, the
    // minute as the non-negative remainder (1440 -> "00:00").
    static QString fmtMinutes(qint64 minutes);
    // The row's count of priced products; absent items count none.
    static qsizetype itemCount(const Json &row);
    // The week's short day labels, Monday first.
    static QStringList dayLabels(const PriceListsL &texts);
    // The row's second line: days in their stored order, time window and
    // place joined by " · ". A stored day without a label shows as its
    // number.
    static QString summary(const Json &row, const PriceListsL &texts);

    QString name;
    bool allLocations = true;
    bool active = true;
    // Minutes after midnight, 0 .. 1439.
    std::optional<int> startMinute;
    std::optional<int> endMinute;
    QString priorityText = QStringLiteral("0");

    // Days 1 (Monday) .. 7 in the order they were switched on.
    const QList<int> &days() const { return m_days; }
    bool hasDay(int day) const { return m_days.contains(day); }
    void setDay(int day, bool on);

    const QList<Line> &lines() const { return m_lines; }
    void addLine();
    void removeLine(qsizetype index);
    void setProduct(qsizetype index, const QString &productId);
    // Typed text: the digits as whole units; an empty field prices nothing.
    void setPriceText(qsizetype index, const QString &text);

    // A line with a product and a price above 0.
    static bool isComplete(const Line &line);
    bool hasCompleteLine() const;
    // The red hint under the lines: lines exist and none is complete.
    bool showsLinesHint() const;
    // A name and one complete line.
    bool isValid() const;
    // The priority as sent: an optional sign and digits, else 0 (also for a
    // number beyond an integer).
    int priority() const;
    // The save body without `id`, and what the unsaved-changes guard
    // compares: name, locationId, isActive, daysOfWeek (sorted),
    // startMinute, endMinute, priority, items (complete lines only).
    Json fields() const;

    const std::optional<Json> &row() const { return m_row; }

private:
    std::optional<Json> m_row;
    QString m_locationId;
    QList<int> m_days;
    QList<Line> m_lines;
};

} // namespace velk::office
