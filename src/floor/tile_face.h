#pragma once

#include "core/json.h"
#include "core/menu/menu_floor.h"
#include "platform/namespaces.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>

namespace velk::floor {

// What a table tile of the tables screen shows (a hall nobody has drawn):
// its texts, its status line and its frame.
struct TileFace
{
    enum class Icon { Receipt, Alarm, Hourglass, CheckCircle, Seat, CloudOff, Dining };

    bool busy = false;
    QString name;
    QString detail;                // seats of a free table; guests and minutes of a busy one
    std::optional<QString> waiter; // a busy table's waiter
    std::optional<QString> amount; // a busy table's total and the currency
    QColor statusColour;
    Icon icon = Icon::Seat;
    QString statusText;
    QColor border;
    int borderWidth = 1;
    QColor fill;

    // `live`: the store's last refresh of the summary reached the service.
    static TileFace of(const MenuTable &table, const Json *row, bool live, const QString &currency,
                       const QDateTime &now);

    bool operator==(const TileFace &) const = default;
};

} // namespace velk::floor
