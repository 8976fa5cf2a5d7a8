/*
 * Parses JSON from raw bytes without throwing, counting brackets first so that text nested too
 * deep never reaches the parser.
 */
#include "platform/checked_json.h"

namespace velk::platform {

bool jsonNestingWithinLimit(QByteArrayView bytes)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : bytes) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With the limit at 256, 256 open brackets pass and the 257th ends the scan.
            if (++depth > kMaxJsonNesting)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

std::optional<nlohmann::ordered_json> tryParseJson(QByteArrayView bytes)
{
    if (!jsonNestingWithinLimit(bytes))
        return std::nullopt;
    nlohmann::ordered_json out = nlohmann::ordered_json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (out.is_discarded())
        return std::nullopt;
    return out;
}

} // namespace velk::platform
