/*
 * Holds the service base address; until setBase() is called, each base() call asks uzRegionBase()
 * afresh.
 */
#include "core/http/service_identity.h"

#include "core/http/region.h"

namespace velk::core {

QString ServiceIdentity::base() const
{
    return m_base ? *m_base : uzRegionBase();
}

void ServiceIdentity::setBase(const QString &base)
{
    QString trimmed = base;
    while (trimmed.endsWith(u'/'))
        trimmed.chop(1);
    m_base = trimmed;
}

} // namespace velk::core
