/*
 * Picks the optional error text and code out of a decoded refusal body; a body that is not an
 * object gives neither.
 */
#include "core/service/refusal_text.h"

namespace velk::core {

static std::optional<QString> textAt(const Json &body, const char *key)
{
    auto it = body.find(key);
    // Null counts as absent, so {"message": null, "error": "Closed"} falls through to "Closed".
    if (it == body.end() || it->is_null())
        return std::nullopt;
    return json::toText(*it);
}

RefusalText RefusalText::fromBody(const Json &body)
{
    if (!body.is_object())
        return {};
    RefusalText out;
    out.error = textAt(body, "message");
    if (!out.error)
        out.error = textAt(body, "error");
    out.code = textAt(body, "code");
    return out;
}

RefusalText RefusalText::errorOnly(const Json &body)
{
    if (!body.is_object())
        return {};
    return {textAt(body, "error"), std::nullopt};
}

} // namespace velk::core
