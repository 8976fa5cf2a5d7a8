#pragma once

#include "core/http/http.h"
#include "core/json.h"
#include "core/service/refusal_text.h"
#include "platform/namespaces.h"

#include <QByteArray>
#include <QString>

namespace velk::core {

// Steps the order and shift requests share.
namespace till_steps {

// "/api/orders/<id>", the id encoded as one path segment.
QString orderPath(const QString &orderId);

// These requests read a reply without looking whether there is one: an empty
// reply is an unreadable one, but for a refusal (4xx), which is one without
// text. The service said no; taking that for no connection would show "Нет
// связи с сервером" and keep a refused write waiting as if it were offline.
Json decodeReply(const HttpAnswer &answer);

[[noreturn]] void reject(int status, const RefusalText &refusal);

// The refusal of the requests that carry no code.
[[noreturn]] void rejectWithoutCode(int status, const Json &body);

} // namespace till_steps

} // namespace velk::core
