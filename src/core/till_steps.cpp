/*
 * Builds order paths, parses replies and turns refusals into ApiRejected: reject() passes the
 * refusal's code along, while rejectWithoutCode() takes just the error text from the body.
 */
#include "core/till_steps.h"

#include "core/api_rejected.h"
#include "core/url_encoding.h"

namespace velk::inline core {

namespace till_steps {

QString orderPath(const QString &orderId)
{
    return QStringLiteral("/api/orders/") + url::segment(orderId);
}

Json decodeAlways(const QByteArray &body)
{
    return json::parse(body);
}

void reject(int status, const RefusalText &refusal)
{
    throw ApiRejected(status, refusal.error, refusal.code);
}

void rejectWithoutCode(int status, const Json &body)
{
    throw ApiRejected(status, RefusalText::fromBody(body).error);
}

} // namespace till_steps

} // namespace velk::inline core
