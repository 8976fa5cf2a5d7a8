/*
 * Finds, checks and finally deletes a location's journal file. A read resolves the folder, derives
 * the file name from the location id, and accepts the file only if it parses and has the expected
 * shape; otherwise the file is renamed beside the original and reported as damaged. The folder is
 * process-wide state shared by all calls and guarded by no lock, so setFolder belongs before the
 * first use.
 */
#include "sync/outbox_journal.h"

#include "platform/clock.h"
#include "sync/outbox_queues.h"
#include "sync/sync_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace velk::sync {

namespace {

struct FolderState
{
    // Tells "not looked up yet" from "looked up and none found", which both leave the path empty.
    bool resolved = false;
    QString path;
};

FolderState &state()
{
    static FolderState s;
    return s;
}

// A removal is durable only once the folder's entry is on disk.
void syncFolder([[maybe_unused]] const QString &path)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: if the folder cannot be opened or synced, the removal still stands and no error
    // is reported.
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
}

QString moveAside(const QString &path)
{
    const QString stamp = Clock::instance().now().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString target = path + QStringLiteral(".damaged-") + stamp;
    // Counts up until the name is free, so two files set aside in the same millisecond get "-1",
    // "-2" and so on and neither replaces the other.
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = path + QStringLiteral(".damaged-") + stamp + u'-' + QString::number(n);
    // Copy and remove is the fallback when renaming fails. An empty result means the original is
    // still in place, so the next read will meet it again.
    if (QFile::rename(path, target) || (QFile::copy(path, target) && QFile::remove(path)))
        return target;
    return {};
}

// What we write: an object whose queues are arrays and whose generation is a
// whole number in range. Anything else did not come from us whole.
bool hasJournalShape(const Json &j)
{
    if (!j.is_object())
        return false;
    // A missing queue or generation is accepted; only a present one of the wrong type fails, so an
    // empty object passes.
    for (const char *key : {"outbox", "rejected", "delivered"}) {
        const auto it = j.find(key);
        if (it != j.end() && !it->is_array())
            return false;
    }
    const auto generation = j.find("generation");
    return generation == j.end() || OutboxQueues::isGeneration(*generation);
}

} // namespace

QString OutboxJournal::folder()
{
    FolderState &s = state();
    if (!s.resolved) {
        s.resolved = true;
        const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        s.path = base.isEmpty() ? QString() : QDir(base).filePath(QStringLiteral("velk_outbox"));
    }
    // Runs on every call, so a folder deleted during the run is made again. A failure keeps the
    // stored path, and the next call tries once more.
    if (!s.path.isEmpty() && !QDir().mkpath(s.path))
        return {};
    return s.path;
}

void OutboxJournal::setFolder(const QString &path)
{
    FolderState &s = state();
    s.resolved = true;
    s.path = path;
}

QString OutboxJournal::safeName(const QString &locationId)
{
    QString name = locationId;
    for (QChar &c : name) {
        const char16_t u = c.unicode();
        // Only ASCII letters and digits are kept, so "bar 7/b" becomes "bar_7_b". The result can
        // hold no separator or dot.
        const bool keep = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                          u == '_' || u == '-';
        if (!keep)
            c = u'_';
    }
    return name;
}

QString OutboxJournal::fileName(const QString &locationId)
{
    return safeName(locationId) + QStringLiteral(".json");
}

QString OutboxJournal::filePath(const QString &locationId)
{
    const QString dir = folder();
    return dir.isEmpty() ? QString() : QDir(dir).filePath(fileName(locationId));
}

OutboxJournal::ReadResult OutboxJournal::read(const QString &locationId)
{
    ReadResult result;
    const QString path = filePath(locationId);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return result;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        // Taken before close so that it reports on readAll; a partly read file must not be parsed
        // as if complete.
        const bool whole = file.error() == QFileDevice::NoError;
        file.close();
        if (whole) {
            if (auto parsed = json::tryParse(bytes); parsed && hasJournalShape(*parsed)) {
                result.status = ReadResult::Read;
                result.object = std::move(*parsed);
                return result;
            }
        }
    }
    // Reached when opening, reading, parsing or the shape check fails. The object stays empty, so
    // callers must look at the status first.
    result.status = ReadResult::Damaged;
    result.movedTo = moveAside(path);
    if (result.movedTo.isEmpty()) {
        qCWarning(lcSync).noquote() << "OutboxJournal.read: a damaged journal could not be moved aside:"
                                    << path;
    } else {
        qCWarning(lcSync).noquote() << "OutboxJournal.read: damaged journal moved to" << result.movedTo;
    }
    return result;
}

void OutboxJournal::remove(const QString &locationId)
{
    const QString path = filePath(locationId);
    // The folder is synced only if a file was really deleted; a missing journal is no error.
    if (!path.isEmpty() && QFile::remove(path))
        syncFolder(QFileInfo(path).absolutePath());
}

} // namespace velk::sync
