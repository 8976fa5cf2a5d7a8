#pragma once

#include <QString>

#include <optional>

#include "platform/namespaces.h"

namespace velk::core {

// A picture or sound address from the service, made absolute against the
// current apiBase. An http or https address is kept as it is; an address with
// any other scheme (file:, data:, ...) is refused; a path goes under the
// service base, with a "/" put in front when it has none so that the path can
// never extend the base's host name ("x.png", "@host"). Empty text is none.
std::optional<QString> absolutePictureUrl(const QString &path);

} // namespace velk::core
