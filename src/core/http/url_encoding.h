#pragma once

#include <QString>

#include "platform/namespaces.h"

class QUrl;

namespace velk::core {

// Percent-encoding for everything put into a URL: ids never change what a
// path or query means.
namespace url {
// One path segment: everything but the unreserved characters and ':' (so
// "client:<uuid>" keeps its colon) is encoded.
QString segment(const QString &value);
// A query value: everything but the unreserved characters is encoded
// ("+" becomes %2B, a space %20).
QString query(const QString &value);
// A form-encoded query value: as query(), but a space becomes "+".
QString form(const QString &value);
// Whether the path has a "." or ".." segment. Percent-encoding leaves them
// as they are (and "%2E" is decoded back), and the network stack removes
// them before sending: an id "." or ".." would change the path meant, so
// such a URL is never sent.
bool hasDotSegment(const QUrl &url);
} // namespace url

} // namespace velk::core
