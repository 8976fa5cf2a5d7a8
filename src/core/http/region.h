#pragma once

#include <QString>

#include "platform/namespaces.h"

namespace velk::core {

// The two regions of the service. Their bases are build settings (CMake cache
// VELK_BASE_UZ and VELK_BASE_INTL); the environment variables of the same
// names replace them, so a developer or a test can point the client at a
// stand-in without rebuilding. A base is scheme, host and port, no trailing
// slash.
QString uzRegionBase();
QString internationalRegionBase();

// The UZ-region base for the country code "UZ" in any letter case, the
// international base for every other code and for none (empty).
QString regionBaseForDeviceCountry(const QString &country);

// The region that velkHttp().identity().base() is not on: international when velkHttp().identity().base() is
// the UZ-region base, else the UZ-region base.
QString otherRegionBase();

// The operating system's country code, as the system locale gives it after
// the standard replacement of deprecated region codes; empty when unknown.
QString deviceCountry();

} // namespace velk::core
