#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QString>

#include <optional>

namespace velk::core {

// The error text and code of a refusal body: `message`, else `error`; `code`.
struct RefusalText
{
    std::optional<QString> error;
    std::optional<QString> code;

    static RefusalText fromBody(const Json &body);
    // `error` alone, for the requests that read only that key.
    static RefusalText errorOnly(const Json &body);
};

} // namespace velk::core
