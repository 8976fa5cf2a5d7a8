#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "platform/namespaces.h"

namespace velk::core {

// A multipart/form-data body built in memory: text fields and file parts in
// the order they are added.
class MultipartForm
{
public:
    void addField(const QString &name, const QString &value);
    // The file name goes out without quotes, backslashes, CR or LF, so a
    // picked file's name can never end the header it sits in.
    void addFile(const QString &name, const QString &fileName, const QByteArray &contentType,
                 const QByteArray &bytes);

    struct Encoded
    {
        QByteArray contentType; // "multipart/form-data; boundary=..."
        QByteArray body;
    };
    // A fresh random boundary that occurs in none of the parts.
    Encoded encode() const;

    static QString safeFileName(const QString &fileName);

private:
    struct Part
    {
        QByteArray headers; // the part's header lines, each ending in CRLF
        QByteArray content;
    };
    QList<Part> m_parts;
};

} // namespace velk::core
