#pragma once

#include <QByteArray>
#include <QString>

namespace standin {

// The workbook the service would build; bytes of every value, so that a
// client that reads it as text is caught.
QByteArray workbookBytes(const QString &what);

} // namespace standin
