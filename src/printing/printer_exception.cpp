/*
 * Stores the message as text and as UTF-8, so the pointer from what() stays valid as long as the
 * exception.
 */
#include "printing/printer_exception.h"

namespace velk::printing {

PrinterException::PrinterException(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{}

} // namespace velk::printing
