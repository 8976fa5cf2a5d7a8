/*
 * Reads a manifest over HTTP, compares its version with the installed one and, on request,
 * fetches, verifies and starts the installer. check() fills m_availableVersion and m_installerUrl
 * as a pair, and downloadAndInstall() hands copies of them to install(). The flags behind status()
 * and the download state change around these coroutines, and changed() tells listeners to read
 * them again. The object may be destroyed while a request is pending, so each coroutine tests a
 * QPointer before it touches a member again.
 */
#include "shell/app_update_checker.h"

#include "core/http/http.h"
#include "core/json.h"
#include "i18n/app_update_l.h"
#include "platform/clock.h"
#include "platform/process_launcher.h"
#include "shell/shell_log.h"
#include "shell/signature_check.h"

#include "update_key.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtDebug>

namespace velk::shell {

namespace {

// A detached signature of any of the accepted kinds is a few hundred bytes.
constexpr qsizetype kMaxSignatureBytes = 16 * 1024;
// Far above any installer we ship; only a server gone wrong sends more.
constexpr qint64 kMaxInstallerBytes = 1024LL * 1024 * 1024;
constexpr qint64 kSignatureTimeoutMs = 60'000;

QUrl manifestUrl()
{
    return QUrl(velkHttp().identity().base() + QStringLiteral("/downloads/windows/latest.json"));
}

// Extends the path rather than the whole address, so a query stays behind it: "/a.exe?x=1" becomes
// "/a.exe.sig?x=1". The parameter is a copy, so the caller's address is unchanged.
QUrl signatureUrl(QUrl installer)
{
    installer.setPath(installer.path() + QStringLiteral(".sig"));
    return installer;
}

} // namespace

AppUpdateChecker &AppUpdateChecker::instance()
{
    static AppUpdateChecker checker;
    return checker;
}

AppUpdateChecker::AppUpdateChecker(QObject *parent)
    : AppUpdateChecker(Options(), parent)
{}

AppUpdateChecker::AppUpdateChecker(Options options, QObject *parent)
    : QObject(parent)
{
    setOptions(std::move(options));
}

AppUpdateChecker::~AppUpdateChecker() = default;

// Replaces the whole set: a field left empty goes back to its default instead of keeping its
// earlier value. beforeExit and plainHttpHost may stay empty, and are tested where they are used.
void AppUpdateChecker::setOptions(Options options)
{
    if (!options.launcher)
        options.launcher = std::make_shared<DetachedProcessLauncher>();
    if (!options.endProgram)
        options.endProgram = [] { QCoreApplication::exit(0); };
    if (options.publicKeyPem.isEmpty())
        options.publicKeyPem = builtInPublicKey();
    if (options.downloadRoot.isEmpty())
        options.downloadRoot = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    m_options = std::move(options);
}

QByteArray AppUpdateChecker::builtInPublicKey()
{
    return QByteArray(kBuiltInUpdatePublicKey).trimmed();
}

// The order matters. After a failed check an earlier offer is still held, yet this reports
// CheckFailed, while updateOffered() can still be true.
AppUpdateChecker::Status AppUpdateChecker::status() const
{
    if (m_checking)
        return Status::Checking;
    if (m_checkFailed)
        return Status::CheckFailed;
    if (m_availableVersion)
        return Status::Available;
    if (!m_latestVersion)
        return Status::NotYetChecked;
    return Status::UpToDate;
}

QString AppUpdateChecker::downloadFailureText() const
{
    return m_downloadFailed ? appUpdateL().downloadFailed : QString();
}

void AppUpdateChecker::start()
{
    // The returned task is dropped on purpose: a QCoro task runs at once up to its first
    // suspension and finishes by itself. Calling start() again checks again but keeps the one
    // timer.
    check();
    if (m_timer)
        return;
    m_timer = new ClockTimer(this);
    m_timer->setInterval(kCheckIntervalMs);
    connect(m_timer, &ClockTimer::timeout, this, [this] { check(); });
    m_timer->start();
}

void AppUpdateChecker::dismiss()
{
    // Hides the offer without clearing it, so downloadAndInstall() still works. The flag is not
    // tied to a version: a newer one found by a timer check stays hidden as well.
    m_dismissed = true;
    Q_EMIT changed();
}

bool AppUpdateChecker::isNewer(const QString &remote, const QString &installed)
{
    const QStringList a = remote.split(u'.');
    const QStringList b = installed.split(u'.');
    const auto part = [](const QStringList &parts, qsizetype i) -> qint64 {
        if (i >= parts.size())
            return 0;
        bool ok = false;
        const qint64 n = parts.at(i).toLongLong(&ok);
        return ok ? n : 0;
    };
    // Compares numbers from the left, and the first difference decides: "1.10" beats "1.9" because
    // 10 > 9, where text order would say otherwise. "1.2" against "1.2.0" compares 0 with 0 at the
    // end and is not newer.
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const qint64 x = part(a, i);
        const qint64 y = part(b, i);
        if (x != y)
            return x > y;
    }
    return false;
}

bool AppUpdateChecker::isPlainVersion(const QString &version)
{
    // The version becomes part of a file name: nothing but digits and dots
    // gets that far.
    static const QRegularExpression plain(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9}){0,7}$"));
    // Allows one to eight parts of one to nine digits, so each part fits the qint64 used by
    // isNewer(). "1.10.2" passes; "1.2-beta" and an empty string do not.
    return plain.match(version).hasMatch();
}

bool AppUpdateChecker::acceptableAddress(const QUrl &url) const
{
    // An address carrying a user name or password is refused whatever its scheme.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    if (url.scheme() == u"https")
        return true;
    // With no plainHttpHost set, all plain http is refused. Only the host is compared, so any port
    // on it is accepted.
    return url.scheme() == u"http" && !m_options.plainHttpHost.isEmpty() &&
           url.host().compare(m_options.plainHttpHost, Qt::CaseInsensitive) == 0;
}

std::optional<AppUpdateChecker::Offer> AppUpdateChecker::readManifest(const QByteArray &body) const
{
    const std::optional<Json> manifest = json::tryParse(body);
    if (!manifest || !manifest->is_object())
        return std::nullopt;
    const auto version = manifest->find("version");
    const auto url = manifest->find("url");
    if (version == manifest->end() || url == manifest->end() || !version->is_string() || !url->is_string())
        return std::nullopt;
    // StrictMode leaves a malformed address invalid instead of repairing it, and
    // acceptableAddress() then turns it down.
    Offer offer{json::toQString(version->get<std::string>()),
                QUrl(json::toQString(url->get<std::string>()), QUrl::StrictMode)};
    if (!isPlainVersion(offer.version)) {
        qCWarning(lcShell, "app update: the manifest's version is not a plain dotted number; ignored");
        return std::nullopt;
    }
    if (!acceptableAddress(offer.url)) {
        qCWarning(lcShell, "app update: the manifest's installer address is not https; ignored");
        return std::nullopt;
    }
    return offer;
}

QCoro::Task<> AppUpdateChecker::check(bool manual)
{
    if (m_checking)
        co_return;
    // Set before the first suspension, so a second call made while the request is pending returns
    // at the test above.
    m_checking = true;
    m_checkFailed = false;
    if (manual)
        m_dismissed = false;
    Q_EMIT changed();

    QPointer<AppUpdateChecker> self(this);
    bool read = false;
    if (!m_installedVersion) {
        // The build suffix is cut off because isNewer() would read the last part of "1.4.2+57" as
        // 0. If no version is known, no request is sent and the check ends as failed; the next
        // check asks again.
        if (const std::optional<QString> version = appVersion())
            m_installedVersion = version->section(u'+', 0, 0);
    }
    if (m_installedVersion) {
        std::optional<HttpAnswer> answer;
        try {
            HttpRequest request;
            request.url = manifestUrl();
            request.timeoutMs = kManifestTimeoutMs;
            answer = co_await VelkHttp::sendPlain(std::move(request));
        } catch (const RequestFailure &) {
        }
        // The object may have gone during the wait; from here on the code uses members, so this
        // test must come first.
        if (!self)
            co_return;
        if (answer && answer->status == 200) {
            if (const std::optional<Offer> offer = readManifest(answer->body)) {
                // Reached only with a valid manifest, so the latest version and the check time
                // describe the last successful check, not the last attempt.
                m_latestVersion = offer->version;
                m_lastCheckTime = Clock::instance().now().toLocalTime();
                if (isNewer(offer->version, *m_installedVersion)) {
                    m_availableVersion = offer->version;
                    m_installerUrl = offer->url;
                } else {
                    // A valid manifest that is no longer newer withdraws the offer; both fields
                    // are cleared together because downloadAndInstall() needs both.
                    m_availableVersion.reset();
                    m_installerUrl.reset();
                }
                read = true;
            }
        }
    }
    // A failed check leaves an earlier offer on offer.
    m_checkFailed = !read;
    m_checking = false;
    Q_EMIT changed();
}

QCoro::Task<> AppUpdateChecker::downloadAndInstall()
{
    if (!m_installerUrl || !m_availableVersion || m_downloading)
        co_return;
    m_downloading = true;
    m_downloadFailed = false;
    Q_EMIT changed();

    QPointer<AppUpdateChecker> self(this);
    bool started = false;
    try {
        // install() takes its arguments by value, so a check that changes or clears the offer
        // during the download does not affect the one in progress.
        started = co_await install(*m_availableVersion, *m_installerUrl);
    } catch (const RequestFailure &) {
        qCWarning(lcShell, "app update: the installer could not be fetched");
    }
    if (!self)
        co_return;
    if (started) {
        // beforeExit has to finish before the program is told to end. m_downloading stays true on
        // this path, so another request cannot start a second installer while the event loop winds
        // down.
        if (m_options.beforeExit)
            m_options.beforeExit();
        m_options.endProgram();
        co_return;
    }
    m_downloadFailed = true;
    m_downloading = false;
    Q_EMIT changed();
}

// Returns true only once the installer has started; a failure gives false or lets RequestFailure
// through to downloadAndInstall(). It sets no members, leaving the flags to its caller.
QCoro::Task<bool> AppUpdateChecker::install(QString version, QUrl url)
{
    QPointer<AppUpdateChecker> self(this);
    HttpRequest request;
    request.url = url;
    request.timeoutMs = kInstallerTimeoutMs;
    request.maxBytes = kMaxInstallerBytes;
    request.stallTimeout = true; // a slow line still brings it whole
    request.fileDownload = true;
    // Passed without a move because the same request is refilled below for the signature.
    const HttpAnswer installer = co_await VelkHttp::sendPlain(request);
    if (!self)
        co_return false;
    if (installer.status != 200) {
        qCWarning(lcShell, "app update: the installer answered %d", installer.status);
        co_return false;
    }
    request.url = signatureUrl(url);
    request.timeoutMs = kSignatureTimeoutMs;
    request.maxBytes = kMaxSignatureBytes;
    request.stallTimeout = false;
    const HttpAnswer signature = co_await VelkHttp::sendPlain(request);
    // This is the last wait, so the rest runs without suspending and needs no further test of the
    // object.
    if (!self)
        co_return false;
    if (signature.status != 200 || signature.body.isEmpty() || signature.body.size() > kMaxSignatureBytes) {
        qCWarning(lcShell, "app update: no usable signature for the installer");
        co_return false;
    }

    // A folder of our own (owner-only) under the temporary folder: nobody
    // else can put a file in place of the one we check, between the check
    // and the start.
    QDir().mkpath(m_options.downloadRoot);
    // The folder deletes itself when this object goes out of scope, so each failure below also
    // removes the downloaded file.
    QTemporaryDir folder(QDir(m_options.downloadRoot).filePath(QStringLiteral("velk-update-XXXXXX")));
    if (!folder.isValid()) {
        qCWarning(lcShell, "app update: no download folder");
        co_return false;
    }
    const QString path = folder.filePath(QStringLiteral("VelkPOSSetup-") + version + QStringLiteral(".exe"));
    // QSaveFile writes to a temporary file and puts it at the path only on commit(), so a short
    // write never leaves a partial installer there.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(installer.body) != installer.body.size() ||
        !file.commit()) {
        qCWarning(lcShell, "app update: the installer could not be written");
        co_return false;
    }

    // What is checked is what is on disk, the bytes the system will start.
    QFile written(path);
    if (!written.open(QIODevice::ReadOnly)) {
        qCWarning(lcShell, "app update: the installer could not be read back");
        co_return false;
    }
    const QByteArray bytes = written.readAll();
    written.close();
    // Must come before the execute permission and the start below, so a file that fails is never
    // run.
    if (!verifyDetachedSignature(bytes, signature.body, m_options.publicKeyPem)) {
        qCWarning(lcShell, "app update: the installer's signature does not pass; not started");
        co_return false;
    }
    // Unix-like systems need the execute bit to start a file; a newly written one does not have
    // it.
    written.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Automatic removal is still on here, so a failed start takes the folder with it.
    if (!m_options.launcher->startDetached(path)) {
        qCWarning(lcShell, "app update: the installer could not be started");
        co_return false;
    }
    // The installer runs from here after we are gone.
    folder.setAutoRemove(false);
    co_return true;
}

} // namespace velk::shell
