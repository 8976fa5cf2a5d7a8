/*
 * Reads a stored row's active flag, with everything but an explicit boolean false counting as on.
 */
#include "office/active_switch.h"

namespace velk::office {

bool startsActive(const std::optional<Json> &row)
{
    if (!row || !row->is_object())
        return true;
    const auto flag = row->find("isActive");
    return flag == row->end() || !flag->is_boolean() || flag->get<bool>();
}

} // namespace velk::office
