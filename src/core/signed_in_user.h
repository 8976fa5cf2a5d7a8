#pragma once

#include <QString>

#include <optional>

#include "platform/namespaces.h"

namespace velk::core {

// The user whose PIN opened the pages now shown (set at every landing). A
// page built while they are signed in acts for them, so its lock lets only
// them carry it on.
std::optional<QString> signedInUserId();
void setSignedInUserId(std::optional<QString> userId);

} // namespace velk::core
