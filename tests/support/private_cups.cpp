/*
 * Runs a CUPS scheduler of its own from a temporary folder, which holds its configuration, spool,
 * logs and socket. start() writes the configuration, launches cupsd and polls until it answers;
 * the queue methods work after that, by running the CUPS command-line tools through run(), which
 * points them at the socket. The destructor stops the scheduler.
 */
#include "private_cups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool write(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

} // namespace

PrivateCups::PrivateCups() = default;

PrivateCups::~PrivateCups()
{
    // Stopped here, in the body, because members are destroyed after it: the folder is still there
    // while cupsd shuts down. A scheduler that ignores the polite request for 5 seconds is killed,
    // and the second wait collects it.
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000))
            m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
}

QString PrivateCups::server() const
{
    return m_dir.filePath(QStringLiteral("cups.sock"));
}

// `why` must not be null; it is written on failure alone. A scheduler left running by a failed
// start is stopped by the destructor.
bool PrivateCups::start(QString *why)
{
    // Given folders replace the PATH in this search, and sbin is often not on an ordinary user's
    // PATH. lpadmin is looked up on the PATH, since run() starts it by bare name.
    const QString cupsd = QStandardPaths::findExecutable(
        QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
    if (cupsd.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("lpadmin")).isEmpty()) {
        *why = QStringLiteral("no cupsd or lpadmin on this machine (scripts/setup installs cups)");
        return false;
    }
    if (!m_dir.isValid()) {
        *why = QStringLiteral("no temporary folder");
        return false;
    }
    const QDir root(m_dir.path());
    for (const char *sub : {"spool", "tmp", "cache", "state", "log"})
        root.mkpath(QString::fromLatin1(sub));
    // Run as root, the scheduler hands jobs to its backends as "lp", which
    // must reach the spool inside this folder.
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                            QFile::ExeOther);
    ::chmod(root.filePath(QStringLiteral("spool")).toLocal8Bit().constData(), 01777);
    ::chmod(root.filePath(QStringLiteral("tmp")).toLocal8Bit().constData(), 01777);

    const QByteArray dir = m_dir.path().toLocal8Bit();
    const QByteArray conf =
        "Listen " + server().toLocal8Bit() +
        "\nLogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
        "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
        "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n</Limit>\n</Policy>\n";
    QByteArray files = "ServerRoot " + dir + "\nRequestRoot " + dir + "/spool\nTempDir " + dir +
                       "/tmp\nCacheDir " + dir + "/cache\nStateDir " + dir + "/state\nAccessLog " + dir +
                       "/log/access_log\nErrorLog " + dir + "/log/error_log\nPageLog " + dir +
                       "/log/page_log\n";
    // Switching to another user takes root, so otherwise these lines are left out.
    if (::geteuid() == 0)
        files += "User lp\nGroup lp\n";
    if (!write(root.filePath(QStringLiteral("cupsd.conf")), conf) ||
        !write(root.filePath(QStringLiteral("cups-files.conf")), files)) {
        *why = QStringLiteral("cannot write the scheduler's configuration");
        return false;
    }
    m_daemon.setProcessChannelMode(QProcess::MergedChannels);
    // With -f cupsd stays in the foreground, so m_daemon follows the scheduler itself and the loop
    // below can tell when it has died.
    m_daemon.start(cupsd,
                   {QStringLiteral("-f"), QStringLiteral("-c"), root.filePath(QStringLiteral("cupsd.conf")),
                    QStringLiteral("-s"), root.filePath(QStringLiteral("cups-files.conf"))});
    if (!m_daemon.waitForStarted(10000)) {
        *why = QStringLiteral("cupsd did not start: ") + m_daemon.errorString();
        return false;
    }
    // Answering: lpstat reaches the scheduler through its socket.
    const QDeadlineTimer deadline(20000);
    // The deadline is checked between rounds only: an lpstat begun at 19 seconds may still use its
    // own 20, ending near 39.
    while (!deadline.hasExpired()) {
        if (m_daemon.state() == QProcess::NotRunning) {
            *why = QStringLiteral("cupsd stopped: ") + QString::fromLocal8Bit(m_daemon.readAll()).trimmed();
            return false;
        }
        if (QFile::exists(server()) && run(QStringLiteral("lpstat"), {QStringLiteral("-r")}))
            return true;
        QTest::qWait(20);
    }
    *why = QStringLiteral("cupsd did not answer on its socket");
    return false;
}

bool PrivateCups::addRawQueue(const QString &name, const QString &deviceUri)
{
    // The place of -E matters: after -p it enables the queue and lets it accept jobs, before -p it
    // would ask for encryption.
    return run(QStringLiteral("lpadmin"),
               {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), deviceUri});
}

bool PrivateCups::setDefault(const QString &name)
{
    return run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name});
}

bool PrivateCups::reject(const QString &name)
{
    return run(QStringLiteral("cupsreject"), {name});
}

bool PrivateCups::pause(const QString &name)
{
    // Unlike reject(), this leaves the queue accepting jobs; they wait unprinted.
    return run(QStringLiteral("cupsdisable"), {name});
}

bool PrivateCups::remove(const QString &name)
{
    return run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name});
}

bool PrivateCups::run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), server());
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A program that cannot start or overruns 20 seconds fails the first test. The exit code means
    // something only after a normal exit, so a crash is ruled out before it is read.
    return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}
