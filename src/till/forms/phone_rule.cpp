#include "till/forms/phone_rule.h"

namespace velk::till {

bool PhoneRule::isValid(const QString &phone)
{
    int digits = 0;
    for (const QChar c : phone) {
        // Only ASCII digits: other scripts' digits are not dialled.
        if (c >= u'0' && c <= u'9')
            ++digits;
    }
    return digits > 8;
}

} // namespace velk::till
