#pragma once

#include "platform/namespaces.h"

#include <QString>

namespace velk::office {

// The service's web site where the office can be reached in a browser, as
// the texts name it: one address in every language.
inline QString officeWebSite()
{
    return QStringLiteral("velkpos.com");
}

} // namespace velk::office
