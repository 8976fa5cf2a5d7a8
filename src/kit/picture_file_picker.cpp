/*
 * Lets the user choose picture files and reads them into memory under a size limit.
 * pickPictureFile() and pickPictureFiles() get paths from the current picker and pass them to
 * readPictureFile(), which returns name and bytes, or none. The current picker is the standard
 * dialog unless setInstance() has put another in its place.
 */
#include "kit/picture_file_picker.h"

#include "i18n/l.h"
#include "kit/file_dialog_modal.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace velk::kit {

namespace {

class InWindowPicturePicker final : public PictureFilePicker
{
public:
    QCoro::Task<std::optional<QString>> pick(QWidget *context, QStringList extensions) override
    {
        QStringList patterns;
        // Either case: "PLAN.PDF" is offered with "plan.pdf".
        for (const QString &extension : std::as_const(extensions))
            patterns << QStringLiteral("*.") + extension.toLower()
                     << QStringLiteral("*.") + extension.toUpper();
        // For png and jpg the part in brackets reads "*.png *.PNG *.jpg *.JPG".
        const QString filter = l().pictureFiles + QStringLiteral(" (") + patterns.join(u' ') + u')';
        // A local: a temporary std::function inside co_await is destroyed twice.
        const std::function<void(QFileDialog *)> setUp = [filter](QFileDialog *dialog) {
            dialog->setFileMode(QFileDialog::ExistingFile);
            dialog->setAcceptMode(QFileDialog::AcceptOpen);
            dialog->setNameFilter(filter);
            // The pictures folder, or home on a system that has none.
            const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
            dialog->setDirectory(QFileInfo(pictures).isDir() ? pictures : QDir::homePath());
        };
        co_return co_await askFilePath(context, setUp);
    }

    QCoro::Task<QStringList> pickMany(QWidget *context, QStringList extensions) override
    {
        const QString filter = filterOf(extensions);
        // Named for the same reason as in pick(): it must not be a temporary inside the co_await.
        const std::function<void(QFileDialog *)> setUp = [filter](QFileDialog *dialog) {
            dialog->setAcceptMode(QFileDialog::AcceptOpen);
            dialog->setNameFilter(filter);
            const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
            dialog->setDirectory(QFileInfo(pictures).isDir() ? pictures : QDir::homePath());
        };
        co_return co_await askFilePaths(context, setUp);
    }

private:
    static QString filterOf(const QStringList &extensions)
    {
        QStringList patterns;
        for (const QString &extension : extensions)
            patterns << QStringLiteral("*.") + extension.toLower()
                     << QStringLiteral("*.") + extension.toUpper();
        return l().pictureFiles + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
};

PictureFilePicker *g_picker = nullptr;

} // namespace

// The default for a picker that implements only pick(): a list of one path, or an empty one when
// nothing was chosen.
QCoro::Task<QStringList> PictureFilePicker::pickMany(QWidget *context, QStringList extensions)
{
    const std::optional<QString> path = co_await pick(context, extensions);
    QStringList out;
    if (path)
        out.append(*path);
    co_return out;
}

PictureFilePicker &PictureFilePicker::instance()
{
    static InWindowPicturePicker standard;
    // Decided on each call, so a replacement takes effect from the next call on.
    return g_picker ? *g_picker : standard;
}

void PictureFilePicker::setInstance(PictureFilePicker *picker)
{
    // Not owned: the picker must stay alive until another one or nullptr is set.
    g_picker = picker;
}

std::optional<PickedPicture> readPictureFile(const QString &path)
{
    QFile file(path);
    // The size test turns away a large file before it is opened. A missing file has size 0, passes
    // that test and then fails to open.
    if (file.size() > kMaxPictureFileBytes || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Read one byte past the limit rather than trusting the size on disk.
    QByteArray bytes = file.read(kMaxPictureFileBytes + 1);
    // A file of exactly the limit is accepted. One that has grown since the size test yields the
    // extra byte and is refused, and the error test catches a read that broke off early.
    if (bytes.size() > kMaxPictureFileBytes || file.error() != QFileDevice::NoError)
        return std::nullopt;
    // The picture carries the bare file name, without its folder.
    return PickedPicture{QFileInfo(path).fileName(), std::move(bytes)};
}

QCoro::Task<std::optional<PickedPicture>> pickPictureFile(QWidget *context, QStringList extensions)
{
    const std::optional<QString> path = co_await PictureFilePicker::instance().pick(context, extensions);
    if (!path)
        co_return std::nullopt;
    // None can thus mean a cancelled dialog as well as a file that was too large or unreadable;
    // the caller cannot tell them apart.
    co_return readPictureFile(*path);
}

QCoro::Task<QList<PickedPicture>> pickPictureFiles(QWidget *context, QStringList extensions)
{
    const QStringList paths = co_await PictureFilePicker::instance().pickMany(context, extensions);
    QList<PickedPicture> out;
    for (const QString &path : paths) {
        // A file that cannot be read or is too large is left out and the rest go on, so the result
        // may be shorter than the selection. The order of the paths is kept.
        if (std::optional<PickedPicture> picked = readPictureFile(path))
            out.append(std::move(*picked));
    }
    co_return out;
}

} // namespace velk::kit
