#pragma once

#include "core/http/http.h"
#include "core/json.h"
#include "platform/namespaces.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace velk::core {

// Answer rules of the back-office request tables that are not one of the four
// helpers of ServiceClient. Each takes the whole answer as it arrived and either
// returns what the caller reads or throws: ApiRejected for a refusal,
// StatusFailure for a status the rule does not accept, JsonFormatError for a
// body that is not JSON, JsonShapeError for a value of the wrong shape.
namespace answer {

// Deletes: only 200 succeeds (201 and 204 are refusals, as the service's
// contract fixes). On 200 the body is decoded only when `wantObject`, and must
// then be an object; a refusal below 500 carries the body's `error` alone; from
// 500 on the failure names `path` with its query.
Json deleted(const HttpAnswer &answer, const QString &path, bool wantObject = false);

// A GET read straight into a record: anything but 200 fails with
// "<name> <status>", never as a refusal; 200 must hold a JSON object.
Json directObject(const HttpAnswer &answer, const QString &name);

// Picture uploads: 200 with an object gives its `image` (text or null); any
// other answer below 500 is refused with the body's `error`; from 500 on
// "<name> <status>".
std::optional<QString> uploadedImage(const HttpAnswer &answer, const QString &name);

// Transfers: 2xx gives the object (empty when the body is not one); other
// statuses below 500 are refused with `error` alone; from 500 on
// "transfers <status>".
Json transfer(const HttpAnswer &answer);

// The office group: 2xx gives the object (empty when the body is not one);
// other statuses below 500 are refused with `message`, else `error`, and no
// code; from 500 on "<name> <status>".
Json office(const HttpAnswer &answer, const QString &name);

// Attendance deletes: any status below 300 succeeds; below 500 refused with
// `message`, else `error`; from 500 on "attendance <status>".
void attendanceDeleted(const HttpAnswer &answer);

// A reply body decoded, an empty one counting as none (null).
Json decodedIfAny(const QByteArray &body);

// ---- members of an answer object ----------------------------------------

// The member must be present and an object.
Json objectMember(const Json &answer, const char *key);
// The member must be present and a list of objects.
Json objectListMember(const Json &answer, const char *key);
// The value itself must be a list of objects.
Json objectList(const Json &value, const char *what);

} // namespace answer

// ---- request bodies ---------------------------------------------------------

namespace bodies {

// `userId` first, then the row's `id` when the fields hold one (a null id
// means a new row and is left out), then the page's fields in their order. A
// `userId` among the fields never overrides the acting user.
Json withUser(const QString &userId, const Json &fields);

// Trimmed text, or null when nothing is left.
Json textOrNull(const QString &text);

} // namespace bodies

} // namespace velk::core
