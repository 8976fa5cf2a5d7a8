#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

#include "platform/namespaces.h"

class QWidget;

namespace velk::kit {

// A picture the user picked from disk: its file name (no folders) and bytes.
struct PickedPicture
{
    QString name;
    QByteArray bytes;
};

// The picture files offered when the caller names none.
inline const QStringList kPictureExtensions = {QStringLiteral("png"),  QStringLiteral("jpg"),
                                               QStringLiteral("jpeg"), QStringLiteral("webp"),
                                               QStringLiteral("gif"),  QStringLiteral("bmp")};

// Picking a picture file goes through this seam so tests can answer it. The
// standard picker shows the file dialog inside the window (a kit modal, not a
// second native window), limited to the given extensions (without dots).
class PictureFilePicker
{
public:
    virtual ~PictureFilePicker() = default;
    // The chosen file's path; nothing when the dialog closed without one.
    virtual QCoro::Task<std::optional<QString>> pick(QWidget *context, QStringList extensions) = 0;
    // Several files at once: the chosen paths in the order chosen, empty when
    // the dialog closed without any. A picker that has no multiple choice
    // gives the one file its `pick` gives.
    virtual QCoro::Task<QStringList> pickMany(QWidget *context, QStringList extensions);

    static PictureFilePicker &instance();
    // Tests put their own picker in; nullptr restores the standard one.
    static void setInstance(PictureFilePicker *picker);
};

// The largest picture file that is read at all; larger ones are refused.
inline constexpr qint64 kMaxPictureFileBytes = 20 * 1024 * 1024;

// Nothing when the dialog is closed without a file, or the file cannot be
// read or is larger than kMaxPictureFileBytes.
QCoro::Task<std::optional<PickedPicture>> pickPictureFile(QWidget *context,
                                                          QStringList extensions = kPictureExtensions);
// Reads a picked file within the size limit: a larger file is refused by
// its size on disk before anything is read, and one that grew past the
// limit meanwhile while it is read.
std::optional<PickedPicture> readPictureFile(const QString &path);
// The chosen files read as above, in the order chosen; a file that cannot be
// read is left out.
QCoro::Task<QList<PickedPicture>> pickPictureFiles(QWidget *context,
                                                   QStringList extensions = kPictureExtensions);

} // namespace velk::kit
