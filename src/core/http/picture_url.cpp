/*
 * Keeps, refuses or completes a picture address, depending on the scheme found in front of it.
 */
#include "core/http/picture_url.h"

#include "core/http/http.h"

namespace velk::core {

namespace {

// The scheme of an address ("http" of "http://..."), or empty for a path.
QStringView schemeOf(const QString &text)
{
    // The scan ends at the first character a scheme cannot hold, so "img/a:b.png" is a path: its
    // "/" comes before the colon.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (letter)
            continue;
        // A scheme starts with a letter, so "1a:b" and ":b" count as paths.
        if (i == 0)
            return {};
        if (c == u':')
            return QStringView(text).left(i);
        const bool other = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
        if (!other)
            return {};
    }
    return {};
}

} // namespace

std::optional<QString> absolutePictureUrl(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    const QStringView scheme = schemeOf(path);
    if (!scheme.isEmpty()) {
        if (scheme.compare(u"http", Qt::CaseInsensitive) == 0 ||
            scheme.compare(u"https", Qt::CaseInsensitive) == 0)
            return path;
        return std::nullopt;
    }
    return path.startsWith(u'/') ? velkHttp().identity().base() + path
                                 : velkHttp().identity().base() + u'/' + path;
}

} // namespace velk::core
