/*
 * Supplies the base address of each region and tells which region a country code or the current
 * base points to.
 */
#include "core/http/region.h"

#include "core/http/http.h"

#include <QLocale>

namespace velk::core {

namespace {

QString baseSetting(const char *variable, const char *built)
{
    // A variable that is unset, empty or only blanks leaves the built-in base in force.
    QString base = qEnvironmentVariable(variable).trimmed();
    if (base.isEmpty())
        base = QString::fromUtf8(built);
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

} // namespace

QString uzRegionBase()
{
    return baseSetting("VELK_BASE_UZ", VELK_BASE_UZ);
}

QString internationalRegionBase()
{
    return baseSetting("VELK_BASE_INTL", VELK_BASE_INTL);
}

QString regionBaseForDeviceCountry(const QString &country)
{
    return country.trimmed().compare(u"UZ", Qt::CaseInsensitive) == 0 ? uzRegionBase()
                                                                      : internationalRegionBase();
}

QString otherRegionBase()
{
    // The bases are compared as exact text, which works because both sides have lost their
    // trailing slashes.
    return velkHttp().identity().base() == uzRegionBase() ? internationalRegionBase() : uzRegionBase();
}

QString deviceCountry()
{
    // QLocale already maps deprecated territory codes to their successors.
    const QLocale system = QLocale::system();
    // The empty result leads regionBaseForDeviceCountry() to the international base.
    if (system.territory() == QLocale::AnyTerritory)
        return {};
    return QLocale::territoryToCode(system.territory());
}

} // namespace velk::core
