#pragma once

#include <functional>
#include <memory>

#include "sync/lan_http_answer.h"
#include "sync/lan_http_request.h"

#include "platform/namespaces.h"

namespace velk::sync {

// What the main till's HTTP server does with each request it read: the
// hub decides everything, the server only reads and writes HTTP.
struct LanHttpHandler
{
    std::function<void(LanHttpRequest request, std::unique_ptr<LanHttpAnswer> answer)> call;
};

} // namespace velk::sync
