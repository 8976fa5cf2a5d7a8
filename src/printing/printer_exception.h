#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

#include "platform/namespaces.h"

namespace velk::printing {

// The one error of printing: the slip could not be encoded or sent. Callers
// show its message to the person as it is, in an error toast; the sale or
// operation it belongs to stands.
class PrinterException : public std::exception
{
public:
    explicit PrinterException(QString message);

    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace velk::printing
