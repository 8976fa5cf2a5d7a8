#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

#include "platform/namespaces.h"

namespace velk::core {

// The service answered and refused. Shown to the user, never retried or queued.
class ApiRejected : public std::exception
{
public:
    ApiRejected(int status, std::optional<QString> error = {}, std::optional<QString> code = {});

    int status() const { return m_status; }
    const std::optional<QString> &error() const { return m_error; }
    const std::optional<QString> &code() const { return m_code; }

    // What screens show: the service's text, else "Ошибка сервера (<status>)".
    QString text() const;
    const char *what() const noexcept override { return m_what.constData(); }

private:
    int m_status;
    std::optional<QString> m_error;
    std::optional<QString> m_code;
    QByteArray m_what;
};

} // namespace velk::core
