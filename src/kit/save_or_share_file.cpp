#include "kit/save_or_share_file.h"

#include "kit/save_file_chooser.h"

#include <QSaveFile>

#include <optional>
#include <stdexcept>

namespace velk::kit {

void writeFileWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // A write cut short (a full disk) shows only in the flush: commit() alone
    // renames the temporary file into place with whatever part reached it.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        throw std::runtime_error("the file could not be written");
    }
    if (!file.commit())
        throw std::runtime_error("the file could not be written");
}

QCoro::Task<bool> saveOrShareFile(QWidget *context, QByteArray bytes, QString fileName)
{
    const std::optional<QString> path = co_await SaveFileChooser::instance().choose(context, fileName);
    if (!path)
        co_return false;
    writeFileWhole(*path, bytes);
    co_return true;
}

} // namespace velk::kit
