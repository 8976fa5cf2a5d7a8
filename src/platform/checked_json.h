#pragma once

#include <QByteArrayView>

#include <nlohmann/json.hpp>

#include <optional>

#include "platform/namespaces.h"

namespace velk::platform {

// Deeper than this is refused as unreadable: real documents stay within a
// dozen levels, and copying or destroying a value nests as deep as it does
// (a document 100 000 levels deep overflowed the stack). Every reader of
// JSON from outside (answers, stored values and files, request bodies) goes
// through these.
inline constexpr int kMaxJsonNesting = 256;

// Whether no array or object is nested deeper than kMaxJsonNesting: one
// pass over the bytes, text inside strings skipped, before anything is built.
bool jsonNestingWithinLimit(QByteArrayView bytes);

// The document, or none when it is not JSON or nested too deep. Never throws.
std::optional<nlohmann::ordered_json> tryParseJson(QByteArrayView bytes);

} // namespace velk::platform
