#pragma once

#include "platform/namespaces.h"
#include "till/shift/cash_action.h"

#include <QString>

#include <optional>

namespace velk::core {
struct RosterUser;
} // namespace velk::core

namespace velk::till {

// Which permission a cash or shift action needs, and how the refusal names
// what was refused (in the interface language).
struct CashPermission
{
    QString permission; // "shift.manage" or "cash.manage"
    QString what;

    static CashPermission of(CashAction action);
    // "У вашей роли нет прав: {what}" for a user without the permission;
    // none when the user holds it.
    static std::optional<QString> refusal(const RosterUser &user, CashAction action);
};

} // namespace velk::till
