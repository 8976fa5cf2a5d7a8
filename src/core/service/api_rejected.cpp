/*
 * Builds the exception for a refused call and chooses its text: the service's own when there is
 * one, even if empty, else a localised message with the status.
 */
#include "core/service/api_rejected.h"

#include "i18n/service_l.h"
#include "i18n/string_table.h"

namespace velk::core {

// m_what must stay the last member, because text() reads m_status and m_error, and members are
// initialised in the order of their declaration.
ApiRejected::ApiRejected(int status, std::optional<QString> error, std::optional<QString> code)
    : m_status(status)
    , m_error(std::move(error))
    , m_code(std::move(code))
    , m_what(text().toUtf8())
{}

QString ApiRejected::text() const
{
    if (m_error)
        return *m_error;
    return fmt(serviceL().serverError, {{QStringLiteral("status"), QString::number(m_status)}});
}

} // namespace velk::core
