/*
 * Looks up one key of a row; the pointer returned aims into that row, so the row must outlive it.
 */
#include "office/stored_member.h"

namespace velk::office {

const Json *storedMember(const Json &row, const char *key)
{
    if (!row.is_object())
        return nullptr;
    const auto it = row.find(key);
    return it == row.end() || it->is_null() ? nullptr : &*it;
}

} // namespace velk::office
