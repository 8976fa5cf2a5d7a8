#pragma once

#include <QString>

namespace velk::inline core {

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
} // namespace url

} // namespace velk::inline core
