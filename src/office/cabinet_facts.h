#pragma once

#include "core/menu/capabilities.h"
#include "core/roster_user.h"
#include "platform/namespaces.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace velk::core {
struct Menu;
} // namespace velk::core

namespace velk::sync {
class OfflineStore;
} // namespace velk::sync

namespace velk::office {

// What the office home's tiles and footer are decided from, read afresh at
// every repaint: the acting user and the personal shift the home holds, and
// from the offline store the open cash shift, the unread till messages and
// the menu snapshot.
struct CabinetFacts
{
    RosterUser user;
    // Since when the user's personal shift is open; none while it is closed
    // or not known yet.
    std::optional<QDateTime> personalSince;
    std::optional<QString> shiftId;
    std::optional<QDateTime> shiftOpenedAt; // local time
    std::optional<QString> shiftManagerName;
    // The open shift's receipt cashier, else the user's name.
    QString receiptCashierName;
    int unreadMessages = 0;
    // None before the first sync.
    std::shared_ptr<const Menu> menu;

    // The store's side of the facts, for the user and personal shift given.
    static CabinetFacts read(const sync::OfflineStore &store, RosterUser user,
                             std::optional<QDateTime> personalSince);

    // The office tests: an owner passes every permission and access type.
    bool can(const QString &permission) const;
    bool opens(const QString &accessType) const;
    // The menu's switches; all off without a menu.
    Capabilities caps() const;
    // The tables on the menu's floor plan; none without a menu.
    qsizetype tableCount() const;
};

} // namespace velk::office
