/*
 * Collects parts as finished header lines plus content, then joins them into one body under a
 * boundary checked against each part.
 */
#include "core/http/multipart_form.h"

#include "core/uuid.h"

namespace velk::core {

namespace {

// Field names are ours; still, nothing that could end the quoted string goes in.
QByteArray quoted(const QString &text)
{
    return '"' + MultipartForm::safeFileName(text).toUtf8() + '"';
}

} // namespace

QString MultipartForm::safeFileName(const QString &fileName)
{
    QString out = fileName;
    out.removeIf([](QChar c) { return c == u'"' || c == u'\\' || c == u'\r' || c == u'\n'; });
    return out;
}

void MultipartForm::addField(const QString &name, const QString &value)
{
    m_parts.append({"Content-Disposition: form-data; name=" + quoted(name) + "\r\n", value.toUtf8()});
}

void MultipartForm::addFile(const QString &name, const QString &fileName, const QByteArray &contentType,
                            const QByteArray &bytes)
{
    m_parts.append({"Content-Disposition: form-data; name=" + quoted(name) +
                        "; filename=" + quoted(fileName) + "\r\nContent-Type: " + contentType + "\r\n",
                    bytes});
}

MultipartForm::Encoded MultipartForm::encode() const
{
    QByteArray boundary;
    // Headers are searched as well, since a field or file name could contain the boundary text
    // too.
    auto clashes = [&] {
        for (const Part &part : m_parts) {
            if (part.content.contains(boundary) || part.headers.contains(boundary))
                return true;
        }
        return false;
    };
    do {
        boundary = "velk-" + newUuid().remove(u'-').toLatin1();
    } while (clashes());

    QByteArray body;
    // The empty line after the headers starts the content; the CRLF after the content belongs to
    // the next delimiter, not to the file's bytes.
    for (const Part &part : m_parts)
        body += "--" + boundary + "\r\n" + part.headers + "\r\n" + part.content + "\r\n";
    // The closing "--" marks the end of the form; with no parts, this line is the whole body.
    body += "--" + boundary + "--\r\n";
    return {"multipart/form-data; boundary=" + boundary, body};
}

} // namespace velk::core
