/*
 * Keeps a text file of nonces and their expiry times in step with entries handed over on the
 * owner's thread. record and rewrite only add to m_next and start write if it is idle; write takes
 * the whole batch, chooses between appending and replacing the file, runs the disk work on the
 * pool and then tells the callbacks. The counters and flags stay on the owner's thread, while
 * Disk's descriptor is used by the pool's jobs. Without an open path a batch is still told, as not
 * written.
 */
#include "sync/lan_nonce_journal.h"

#include "sync/sync_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace velk::sync {

namespace {

// Counted before hex encoding, so a line may carry up to 256 hex digits. LanNonceWindow::admit has
// the same limit.
constexpr qsizetype kMostNonceBytes = 128;
// Fifteen digits stay below 10^15, so the conversion to qint64 cannot overflow.
constexpr qsizetype kMostStampDigits = 15;

bool writeWhole(int fd, const QByteArray &bytes)
{
    const char *at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, size_t(left));
        // An interrupted call wrote nothing, so the same bytes are tried again.
        if (n < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, or the loop could spin without moving on.
        if (n <= 0)
            return false;
        at += n;
        left -= n;
    }
    return true;
}

bool syncData(int fd)
{
    int r;
    do
        r = ::fdatasync(fd);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

// A rename is on the disk once the folder's entry is.
bool syncFolderOf(const QByteArray &path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// "<until> <nonce in hex>": digits, one space, an even count of hex digits.
std::optional<LanNonceJournal::Entry> nonceLine(QByteArrayView line)
{
    const qsizetype space = line.indexOf(' ');
    // Covers both a missing space (-1) and an empty number (0).
    if (space <= 0 || space > kMostStampDigits)
        return std::nullopt;
    const QByteArrayView until = line.first(space);
    const QByteArrayView hex = line.sliced(space + 1);
    if (hex.isEmpty() || hex.size() % 2 != 0 || hex.size() > 2 * kMostNonceBytes)
        return std::nullopt;
    for (const char c : until)
        if (c < '0' || c > '9')
            return std::nullopt;
    // Checked before decoding because fromHex skips bad characters silently. Lower case only, as
    // toHex writes it.
    for (const char c : hex)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return std::nullopt;
    // "1700000300000 6162" gives the nonce "ab", kept until 1700000300000.
    return LanNonceJournal::Entry{QByteArray::fromHex(hex.toByteArray()), until.toByteArray().toLongLong()};
}

QByteArray lineOf(const LanNonceJournal::Entry &entry)
{
    // The line feed comes last: read takes a line as complete only when it finds one.
    return QByteArray::number(entry.untilMs) + ' ' + entry.nonce.toHex() + '\n';
}

} // namespace

// The open file, used by one write at a time on the journal's thread.
struct LanNonceJournal::Disk
{
    explicit Disk(QByteArray path_)
        : path(std::move(path_))
    {}
    ~Disk()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Disk(const Disk &) = delete;
    Disk &operator=(const Disk &) = delete;

    // Fails while fd is -1, which holds until a replace has opened the file.
    bool append(const QByteArray &lines) { return fd >= 0 && writeWhole(fd, lines) && syncData(fd); }

    // The whole file made anew under another name and put in place, so a
    // crash leaves either the old file or the new one.
    bool replace(const QByteArray &lines)
    {
        // After the rename this descriptor would still point at the old file, and appended lines
        // would be lost with it. If a later step fails, fd stays -1 and append refuses.
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
        const QByteArray fresh = path + ".new";
        const int out = ::open(fresh.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (out < 0)
            return false;
        // Synced before the rename, so the real name never points at contents that are not on the
        // disk yet.
        const bool whole = writeWhole(out, lines) && syncData(out);
        ::close(out);
        if (!whole || ::rename(fresh.constData(), path.constData()) != 0) {
            ::unlink(fresh.constData());
            return false;
        }
        fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        return syncFolderOf(path) && fd >= 0;
    }

    const QByteArray path;
    int fd = -1;
};

LanNonceJournal::LanNonceJournal(QObject *parent)
    : QObject(parent)
{
    m_pool.setMaxThreadCount(1);
}

LanNonceJournal::~LanNonceJournal()
{
    m_pool.waitForDone();
}

QString LanNonceJournal::pathBeside(const QString &prefsPath)
{
    if (prefsPath.isEmpty())
        return {};
    return QFileInfo(prefsPath).absoluteDir().filePath(QStringLiteral("velk_lan_nonces"));
}

std::optional<QList<LanNonceJournal::Entry>> LanNonceJournal::read(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return QList<Entry>();
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMostBytes)
        return std::nullopt;
    // Asks for one byte over the limit, so a file that grew after the size check is still noticed.
    const QByteArray bytes = file.read(kMostBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kMostBytes)
        return std::nullopt;
    QList<Entry> entries;
    qsizetype from = 0;
    // A last line without its end was cut short: skipped with the others
    // that do not read.
    for (qsizetype end = bytes.indexOf('\n'); end >= 0; end = bytes.indexOf('\n', from)) {
        if (auto entry = nonceLine(QByteArrayView(bytes).sliced(from, end - from)))
            entries.append(std::move(*entry));
        from = end + 1;
    }
    return entries;
}

void LanNonceJournal::open(const QString &path, Live live)
{
    // For the same path no wait is needed: the single pool thread finishes the old job before it
    // starts a new one.
    if (m_disk && m_path != path)
        m_pool.waitForDone();
    m_path = path;
    m_live = std::move(live);
    m_disk = path.isEmpty() ? nullptr : std::make_shared<Disk>(QFile::encodeName(path));
    m_mustRewrite = true;
}

// The entry must already be in what the Live callback gives. write runs at once up to its first
// wait, and a rewrite takes its bytes from that callback and drops the lines gathered here.
void LanNonceJournal::record(const Entry &entry, Written then)
{
    m_next.lines += lineOf(entry);
    ++m_next.entries;
    m_next.then.append(std::move(then));
    ++m_waiting;
    if (!m_writing)
        write(); // not awaited: it tells each entry's `then`
}

void LanNonceJournal::rewrite(Written then)
{
    m_next.rewrite = true;
    m_next.then.append(std::move(then));
    ++m_waiting;
    if (!m_writing)
        write();
}

QCoro::Task<> LanNonceJournal::write()
{
    // The journal may be destroyed during the wait or by a callback, so self is tested after both.
    QPointer<LanNonceJournal> self(this);
    m_writing = true;
    // Both record and rewrite add a callback, so an empty list means nothing is queued, even for a
    // rewrite without lines.
    while (!m_next.then.isEmpty()) {
        Batch batch = std::exchange(m_next, {});
        // A copy of its own keeps this Disk alive if open puts another in its place during the
        // wait.
        const std::shared_ptr<Disk> disk = m_disk;
        // A file that holds more forgotten lines than kept ones is written
        // anew; so is one whose last write failed, which may end in half a line.
        const bool rewrite =
            batch.rewrite || m_mustRewrite || m_appended + batch.entries > qMax(kRewriteAfter, m_kept);
        QByteArray bytes;
        // With 10 lines kept, 4096 appended lines are still allowed and the 4097th causes a
        // rewrite; with 10000 kept, the limit is 10000.
        if (rewrite) {
            const QList<Entry> live = m_live ? m_live() : QList<Entry>();
            for (const Entry &entry : live)
                bytes += lineOf(entry);
            // Counted before the outcome is known: a failure forces a rewrite, which sets both
            // counts again.
            m_kept = live.size();
            m_appended = 0;
        } else {
            bytes = std::move(batch.lines);
            m_appended += batch.entries;
        }
        bool written = false;
        if (disk) {
            QFuture<bool> job = QtConcurrent::run(&m_pool, [disk, rewrite, bytes = std::move(bytes)] {
                return rewrite ? disk->replace(bytes) : disk->append(bytes);
            });
            const bool done = co_await std::move(job);
            written = done;
            if (!self)
                co_return; // its entries are dropped untold
        }
        if (!written)
            qCWarning(lcSync).noquote() << "LAN hub: the nonces could not be written to" << m_path;
        m_mustRewrite = !written;
        // Lowered before the callbacks run, so waiting() called from one no longer counts this
        // batch.
        m_waiting -= int(batch.then.size());
        for (const Written &then : batch.then) {
            // A callback may call record: m_writing is still true, so the entry only queues and
            // the outer loop picks it up.
            then(written);
            if (!self)
                co_return;
        }
    }
    m_writing = false;
}

} // namespace velk::sync
