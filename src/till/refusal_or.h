#pragma once

#include <QString>

#include <exception>

#include "platform/namespaces.h"

namespace velk::till {

// What a failed service call shows: the service's text when it refused
// (ApiRejected), else the caller's own no-connection text. Any other kind of
// failure counts as no answer.
QString refusalOr(const std::exception_ptr &failure, const QString &otherwise);
// The failure is the service's refusal.
bool isRefusal(const std::exception_ptr &failure);

} // namespace velk::till
