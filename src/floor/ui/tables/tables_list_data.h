#pragma once

#include "core/menu/menu_floor.h"
#include "floor/waiter_section.h"
#include "kit/screen_namespaces.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace velk::floor {

// What the two list modes of the tables screen draw: the waiter sections,
// the menu's tables by id (a row whose table is gone shows "?" and does
// nothing), and what a tap does.
struct TablesListData
{
    QList<WaiterSection> sections;
    QHash<QString, MenuTable> tables;
    QString userId;
    QString currency;
    QString receiptLanguage = QStringLiteral("ru");
    QString selectedWaiter; // by waiter: "" before any
    std::function<void(const MenuTable &)> onTable;
    std::function<void()> onNewOrder;
    std::function<void(const QString &waiterId)> onWaiter;
};

} // namespace velk::floor
