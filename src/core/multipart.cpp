/*
 * Builds a form upload in memory: it picks a boundary, writes one part per text field, then the
 * file part and the closing line. Names are filtered for use in headers, while values and file
 * bytes go in unchanged, which is why the boundary is searched for in them first.
 */
#include "core/multipart.h"

#include <QRandomGenerator>

namespace {

QByteArray newBoundary()
{
    QByteArray random(16, Qt::Uninitialized);
    // The count is in 32-bit words: 4 of them fill the 16 bytes, which become 32 hex digits.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(random.data()), 4);
    return "VelkFormBoundary" + random.toHex();
}

// Field names are ours; values and file names may come from outside.
QByteArray headerSafe(const QString &text)
{
    return multipartFileName(text).toUtf8();
}

} // namespace

QString multipartFileName(const QString &name)
{
    QString out = name;
    out.remove(u'"');
    out.remove(u'\\');
    out.remove(u'\r');
    out.remove(u'\n');
    return out;
}

MultipartForm multipartForm(const QList<QPair<QString, QString>> &fields, const QString &fileField,
                            const QString &fileName, const QByteArray &bytes, const QByteArray &fileType)
{
    QByteArray boundary;
    // A boundary must not occur in the content it separates.
    const auto occurs = [&](const QByteArray &b) {
        if (bytes.contains(b))
            return true;
        for (const auto &field : fields) {
            if (field.second.toUtf8().contains(b))
                return true;
        }
        return false;
    };
    do {
        boundary = newBoundary();
    } while (occurs(boundary));

    QByteArray body;
    for (const auto &[name, value] : fields) {
        body += "--" + boundary + "\r\n";
        // The empty line ends the part's headers; what follows, up to the next boundary, is the
        // value.
        body += "Content-Disposition: form-data; name=\"" + headerSafe(name) + "\"\r\n\r\n";
        body += value.toUtf8() + "\r\n";
    }
    body += "--" + boundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"" + headerSafe(fileField) + "\"; filename=\"" +
            headerSafe(fileName) + "\"\r\n";
    body += "Content-Type: " + fileType + "\r\n\r\n";
    body += bytes + "\r\n";
    // The two dashes after the boundary mark the end of the whole form.
    body += "--" + boundary + "--\r\n";
    return {"multipart/form-data; boundary=" + boundary, body};
}
