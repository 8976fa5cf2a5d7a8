#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// A multipart/form-data body: text fields, then one file part.
struct MultipartForm
{
    QByteArray contentType; // "multipart/form-data; boundary=..."
    QByteArray body;
};

MultipartForm multipartForm(const QList<QPair<QString, QString>> &fields, const QString &fileField,
                            const QString &fileName, const QByteArray &bytes,
                            const QByteArray &fileType = "application/octet-stream");

// A file name as it may stand in a part header: quotes, backslashes, CR and LF
// removed, so a name cannot end the header or start another.
QString multipartFileName(const QString &name);
