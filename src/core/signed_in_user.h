#pragma once

#include "core/roster_user.h"

#include <QString>

#include <optional>

#include "platform/namespaces.h"

namespace velk::core {

// The user whose PIN opened the pages now shown (set at every landing, and
// when a lock hands the pages on to someone else). A page built while they
// are signed in acts for them, so its lock lets only them carry it on; a page
// revealed again under another user's pages takes that user over.
std::optional<QString> signedInUserId();
// The whole record, when the sign-in gave one (none when only the id is set).
std::optional<RosterUser> signedInUser();
void setSignedInUserId(std::optional<QString> userId);
void setSignedInUser(const RosterUser &user);

} // namespace velk::core
