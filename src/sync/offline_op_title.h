#pragma once

#include "core/json.h"
#include "i18n/current_language.h"
#include "platform/namespaces.h"

#include <QString>

#include <optional>

namespace velk::sync {

// The title the orders board lists a queued operation under, in the given
// interface language: moves, merges, guest payments, cancellations, refunds
// and shift changes have one; new orders, tab closings, cash and kitchen
// entries none (the board names those itself).
std::optional<QString> offlineOpTitle(const Json &entry, const QString &language = currentLanguage());

} // namespace velk::sync
