#pragma once

#include "core/json.h"
#include "core/refusal_text.h"

#include <QByteArray>
#include <QString>

namespace velk::inline core {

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

} // namespace velk::inline core
