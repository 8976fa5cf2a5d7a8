#pragma once

#include "core/json.h"
#include "core/menu/name_map.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velk::core {

// The open bill of one table, as GET /api/tables/{id}/tab answers it (or as
// the device put it together). `orders` and `total` must be there; every
// other key may be absent or null and takes its default; a key of the wrong
// type fails the whole read, so a tab that does not read is never taken for
// one that owes nothing. Amounts are minor units, rounded half away from zero.
struct TableTab
{
    struct Item
    {
        std::optional<QString> id; // none on an item only this device knows
        NameMap name;              // empty when absent
        double quantity = 1;
        qint64 unitPrice = 0;
        bool soldByWeight = false;
        QString unit; // as sent; "" when absent
        QList<NameMap> modifiers;
        std::optional<int> course;
        std::optional<QString> firedAt; // none: the course is not sent yet
        std::optional<QString> note;
        std::optional<QString> station;
        std::optional<QString> type;
        std::optional<QString> promotionId;
        // The item object as read: what an outbox entry carries on whole.
        Json json;

        static Item fromJson(const Json &j);
    };

    struct Order
    {
        std::optional<QString> id; // none while it waits in an outbox
        QString clientUuid;        // "" when absent
        qint64 total = 0;
        QList<Item> items;

        // Its id, else "client:" and its client id.
        QString ref() const;
        static Order fromJson(const Json &j);
    };

    struct Guest
    {
        int guest = 0;
        qint64 remaining = 0;
        std::optional<qint64> paid;

        static Guest fromJson(const Json &j);
    };

    QList<Order> orders;
    qint64 total = 0;
    qint64 prepaid = 0;
    qint64 discount = 0;
    QList<Guest> guests;
    std::optional<int> heldCourse;
    std::optional<QString> openedAt;
    std::optional<int> guestCount;
    QStringList servedBy;
    std::optional<QString> locationName;
    std::optional<QString> visitNumber; // a number is kept as its text
    bool offline = false;

    // Throws JsonShapeError for anything that does not read.
    static TableTab fromJson(const Json &j);
};

} // namespace velk::core
