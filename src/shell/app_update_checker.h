#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "platform/namespaces.h"

namespace velk::platform {
class ClockTimer;
class ProcessLauncher;
} // namespace velk::platform

namespace velk::shell {

// Offers and installs new versions of the program. It reads the service's
// manifest at start and every 3 hours and offers a newer version; nothing
// installs until the user asks. Then the installer is downloaded into a
// folder only this user can enter, its detached signature ("<url>.sig") is
// checked against the public key built into the program, and only a file
// that passes is started, after which the program ends.
class AppUpdateChecker : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        // Starts the installer. None: a detached process.
        std::shared_ptr<ProcessLauncher> launcher;
        // Runs after the installer has started, before the program ends:
        // whatever must reach the disk first (preferences, the journal).
        std::function<void()> beforeExit;
        // Ends the program. None: the application's event loop exits with 0.
        std::function<void()> endProgram;
        // The key installers are signed with. Empty: the one built in.
        QByteArray publicKeyPem;
        // A host whose plain http installer addresses are taken (a stand-in
        // service on a test machine); every other address must be https.
        QString plainHttpHost;
        // Where the private download folders are made. Empty: the system's
        // temporary folder.
        QString downloadRoot;
    };

    // What the update page's status line says: the first that applies.
    enum class Status { Checking, CheckFailed, Available, NotYetChecked, UpToDate };

    static AppUpdateChecker &instance();
    explicit AppUpdateChecker(QObject *parent = nullptr);
    explicit AppUpdateChecker(Options options, QObject *parent = nullptr);
    ~AppUpdateChecker() override;

    void setOptions(Options options);

    std::optional<QString> installedVersion() const { return m_installedVersion; }
    std::optional<QString> latestVersion() const { return m_latestVersion; }
    std::optional<QDateTime> lastCheckTime() const { return m_lastCheckTime; } // local time
    bool checking() const { return m_checking; }
    bool checkFailed() const { return m_checkFailed; }
    std::optional<QString> availableVersion() const { return m_availableVersion; }
    std::optional<QUrl> installerUrl() const { return m_installerUrl; }
    bool dismissed() const { return m_dismissed; }
    bool downloading() const { return m_downloading; }
    bool downloadFailed() const { return m_downloadFailed; }

    // A newer version is on offer and the user has not closed the strip.
    bool updateOffered() const { return m_availableVersion && !m_dismissed; }
    Status status() const;
    // The text of a failed download in the current language; empty otherwise.
    QString downloadFailureText() const;

    // A check now and one every 3 hours for the rest of the run.
    void start();
    // One manifest read; a check while one runs returns at once. A manual
    // check brings a dismissed offer back.
    QCoro::Task<> check(bool manual = false);
    // Downloads, verifies and starts the offered installer, then ends the
    // program; on any failure the program goes on and the offer stays.
    QCoro::Task<> downloadAndInstall();
    void dismiss();

    // True when `remote` is a newer dotted version than `installed`; parts
    // that are not whole numbers count as 0, missing parts as 0.
    static bool isNewer(const QString &remote, const QString &installed);
    // Dotted whole numbers only ("1", "1.10.2"): what may name a file.
    static bool isPlainVersion(const QString &version);
    // The key the build pinned; empty when the build has none.
    static QByteArray builtInPublicKey();

    static constexpr qint64 kCheckIntervalMs = 3LL * 60 * 60 * 1000;
    static constexpr qint64 kManifestTimeoutMs = 6'000;
    static constexpr qint64 kInstallerTimeoutMs = 300'000;

Q_SIGNALS:
    void changed();

private:
    struct Offer
    {
        QString version;
        QUrl url;
    };
    std::optional<Offer> readManifest(const QByteArray &body) const;
    bool acceptableAddress(const QUrl &url) const;
    QCoro::Task<bool> install(QString version, QUrl url);

    Options m_options;
    std::optional<QString> m_installedVersion;
    std::optional<QString> m_latestVersion;
    std::optional<QDateTime> m_lastCheckTime;
    bool m_checking = false;
    bool m_checkFailed = false;
    std::optional<QString> m_availableVersion;
    std::optional<QUrl> m_installerUrl;
    bool m_dismissed = false;
    bool m_downloading = false;
    bool m_downloadFailed = false;
    ClockTimer *m_timer = nullptr;
};

} // namespace velk::shell
