/*
 * Escapes the UTF-8 bytes of a value through encode(), whose callers differ in the characters they
 * keep.
 */
#include "core/url_encoding.h"

#include <QByteArray>

namespace velk::inline core {

namespace url {

static QString encode(const QString &value, const QByteArray &keep)
{
    return QString::fromLatin1(value.toUtf8().toPercentEncoding(keep));
}

QString segment(const QString &value)
{
    return encode(value, ":");
}

QString query(const QString &value)
{
    return encode(value, {});
}

QString form(const QString &value)
{
    // Spaces are swapped last, when a real "+" is already %2B.
    return encode(value, " ").replace(u' ', u'+');
}

} // namespace url

} // namespace velk::inline core
