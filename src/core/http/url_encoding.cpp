/*
 * Percent-encodes UTF-8 text for its place in a URL and detects dot segments in a path.
 */
#include "core/http/url_encoding.h"

#include <QByteArray>
#include <QUrl>

namespace velk::core {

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
    // A literal "+" is already %2B when the kept spaces are replaced: "a b+c" gives "a+b%2Bc".
    return encode(value, " ").replace(u' ', u'+');
}

bool hasDotSegment(const QUrl &url)
{
    const QByteArray path = url.path(QUrl::FullyEncoded).toUtf8();
    // Splitting before decoding keeps an encoded slash inside its segment.
    for (const QByteArray &encoded : path.split('/')) {
        const QByteArray segment = QByteArray::fromPercentEncoding(encoded);
        if (segment == "." || segment == "..")
            return true;
    }
    return false;
}

} // namespace url

} // namespace velk::core
