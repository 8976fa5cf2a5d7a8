/*
 * Sorts service answers by status into a value, a refusal or a failure, and builds request bodies.
 * Most rules test for success first, then refuse what is left below 500 through ApiRejected, and
 * throw StatusFailure for the rest. Where the body is decoded before the status is tested, a body
 * that is not JSON raises its own error even on a 500. The member helpers check the shape of
 * values inside an answer already decoded.
 */
#include "core/service/answer_rules.h"

#include "core/service/api_rejected.h"
#include "core/service/refusal_text.h"

namespace velk::core {

namespace answer {

Json decodedIfAny(const QByteArray &body)
{
    return body.isEmpty() ? Json() : json::parse(body);
}

namespace {

// A body is decoded whenever it is not empty; bytes that are not JSON fail the
// call whatever the status.
Json decoded(const HttpAnswer &answer)
{
    return answer.body.isEmpty() ? Json() : json::parse(answer.body);
}

// Does not return, so the StatusFailure that follows a call is reached only from 500 on.
[[noreturn]] void refuse(int status, const RefusalText &refusal)
{
    throw ApiRejected(status, refusal.error, refusal.code);
}

} // namespace

Json deleted(const HttpAnswer &answer, const QString &path, bool wantObject)
{
    // Returns before decoding, so a 200 succeeds here whatever its body holds.
    if (answer.status == 200 && !wantObject)
        return Json::object();
    const Json body = decoded(answer);
    if (answer.status == 200 && body.is_object())
        return body;
    // A 200 also gets here when an object was wanted and the body is something else; it is then
    // refused with status 200.
    if (answer.status < 500)
        refuse(answer.status, RefusalText::errorOnly(body));
    throw StatusFailure(path, answer.status);
}

Json directObject(const HttpAnswer &answer, const QString &name)
{
    // Tested before parsing, so an error page that is not JSON is still reported by its status.
    if (answer.status != 200)
        throw StatusFailure(name, answer.status);
    Json body = json::parse(answer.body);
    if (!body.is_object())
        throw JsonShapeError(name.toStdString() + ": expected an object");
    return body;
}

std::optional<QString> uploadedImage(const HttpAnswer &answer, const QString &name)
{
    const Json body = decoded(answer);
    if (answer.status == 200 && body.is_object())
        return json::opt<QString>(body, "image");
    // Includes a 200 whose body is not an object.
    if (answer.status < 500)
        refuse(answer.status, RefusalText::errorOnly(body));
    throw StatusFailure(name, answer.status);
}

Json transfer(const HttpAnswer &answer)
{
    const Json body = decoded(answer);
    // An empty 204 decodes to null and comes back as an empty object, so callers can look up keys
    // either way.
    if (answer.status >= 200 && answer.status <= 299)
        return body.is_object() ? body : Json::object();
    if (answer.status < 500)
        refuse(answer.status, RefusalText::errorOnly(body));
    throw StatusFailure(QStringLiteral("transfers"), answer.status);
}

Json office(const HttpAnswer &answer, const QString &name)
{
    const Json body = decoded(answer);
    if (answer.status >= 200 && answer.status <= 299)
        return body.is_object() ? body : Json::object();
    // Only the text is taken from the parsed refusal; a code in the body is dropped on purpose of
    // the rule.
    if (answer.status < 500)
        refuse(answer.status, {RefusalText::fromBody(body).error, std::nullopt});
    throw StatusFailure(name, answer.status);
}

void attendanceDeleted(const HttpAnswer &answer)
{
    // Leaves before decoding, so the body of a successful delete is not looked at and need not be
    // JSON.
    if (answer.status < 300)
        return;
    const Json body = decoded(answer);
    if (answer.status < 500)
        refuse(answer.status, {RefusalText::fromBody(body).error, std::nullopt});
    throw StatusFailure(QStringLiteral("attendance"), answer.status);
}

Json objectMember(const Json &answer, const char *key)
{
    // The key also serves as the name given to the shape check.
    return json::reqObject(json::req<Json>(answer, key), key);
}

Json objectListMember(const Json &answer, const char *key)
{
    return objectList(json::req<Json>(answer, key), key);
}

Json objectList(const Json &value, const char *what)
{
    json::reqArray(value, what);
    // An empty list passes; a single item that is not an object fails the whole list.
    for (const Json &item : value)
        json::reqObject(item, what);
    return value;
}

} // namespace answer

namespace bodies {

Json withUser(const QString &userId, const Json &fields)
{
    json::reqObject(fields, "fields");
    Json out = Json::object();
    out["userId"] = userId;
    // Placed before the loop so that `id` comes right after `userId`.
    if (auto id = fields.find("id"); id != fields.end() && !id->is_null())
        out["id"] = *id;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        // Skipping `id` here keeps a null one from coming back in, and skipping `userId` keeps the
        // acting user set above.
        if (it.key() != "userId" && it.key() != "id")
            out[it.key()] = it.value();
    }
    return out;
}

Json textOrNull(const QString &text)
{
    // Inner blanks stay; text made only of blanks becomes null.
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? Json() : Json(trimmed);
}

} // namespace bodies

} // namespace velk::core
