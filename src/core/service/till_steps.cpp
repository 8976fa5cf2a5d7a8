/*
 * Builds order paths, decodes replies and turns refusals into ApiRejected exceptions.
 */
#include "core/service/till_steps.h"

#include "core/http/url_encoding.h"
#include "core/service/api_rejected.h"

namespace velk::core {

namespace till_steps {

QString orderPath(const QString &orderId)
{
    return QStringLiteral("/api/orders/") + url::segment(orderId);
}

Json decodeReply(const HttpAnswer &answer)
{
    // A 404 with an empty body gives null here, whereas an empty 200 or 500 goes on to the parser.
    if (answer.body.isEmpty() && answer.status >= 400 && answer.status <= 499)
        return Json();
    return json::parse(answer.body);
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

} // namespace velk::core
