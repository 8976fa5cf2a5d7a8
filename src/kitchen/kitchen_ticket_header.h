#pragma once

#include "platform/namespaces.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace velk::core {
struct Menu;
struct TillOrder;
} // namespace velk::core

namespace velk::kitchen {

// What stands above the lines of a kitchen ticket.
struct KitchenTicketHeader
{
    std::optional<QString> tableName;
    bool isDelivery = false;
    bool priority = false;
    std::optional<QString> extra; // one more bold line: a course caption
    QString cashier;
    QDateTime time;                          // local
    QString language = QStringLiteral("ru"); // of the captions

    // The header of a till order, made now by the clock, captioned in the
    // receipt language of `menu` ("ru" without one).
    static KitchenTicketHeader forOrder(const TillOrder &order, const QString &cashier, const Menu *menu);
};

} // namespace velk::kitchen
