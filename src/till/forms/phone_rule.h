#pragma once

#include <QString>

#include "platform/namespaces.h"

namespace velk::till {

// The till's one rule for a guest's or recipient's phone: the fields start
// with the country code, and a number counts once it holds more than eight
// digits, whatever the cashier typed around them (spaces, brackets, dashes).
struct PhoneRule
{
    static QString prefix() { return QStringLiteral("+998"); }
    static QString hint() { return QStringLiteral("+998 90 123 45 67"); }
    static bool isValid(const QString &phone);
};

} // namespace velk::till
