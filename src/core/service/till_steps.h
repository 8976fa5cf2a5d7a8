#pragma once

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
// reply is an unreadable one.
Json decodeAlways(const QByteArray &body);

[[noreturn]] void reject(int status, const RefusalText &refusal);

// The refusal of the requests that carry no code.
[[noreturn]] void rejectWithoutCode(int status, const Json &body);

} // namespace till_steps

} // namespace velk::core
