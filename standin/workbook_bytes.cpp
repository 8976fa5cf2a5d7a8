/*
 * Builds fake workbook content: a zip signature, all 256 byte values, then the text in UTF-8.
 */
#include "workbook_bytes.h"

namespace standin {

QByteArray workbookBytes(const QString &what)
{
    QByteArray out("PK\x03\x04", 4);
    for (int i = 0; i < 256; ++i)
        out.append(char(i));
    return out + what.toUtf8();
}

} // namespace standin
