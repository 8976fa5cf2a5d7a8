#include "await.h"
#include "signing_key.h"
#include "test_main.h"

#include "core/http/http.h"
#include "platform/clock.h"
#include "platform/process_launcher.h"
#include "shell/app_update_checker.h"
#include "shell/signature_check.h"
#include "standin.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::shell;

using standin::Json;
using standin::StandIn;

namespace {

const QString kManifest = QStringLiteral("/downloads/windows/latest.json");
// The path carries the version, so tests that rely on it have to offer 1.3.0.
const QString kInstallerPath = QStringLiteral("/downloads/windows/VelkPOSSetup-1.3.0.exe");
// These bytes are signed, served and then compared with the file on disk.
const QByteArray kInstaller = "#!/bin/sh\necho installing\n";

QByteArray bytes(const Json &value)
{
    return QByteArray::fromStdString(value.dump());
}

// Every file under a folder, however deep.
QStringList filesUnder(const QString &root)
{
    QStringList files;
    // Hidden files are listed too, so a leftover with a dot name is not missed. Folders are not
    // listed, so an empty one goes unseen here.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

} // namespace

// Holds what the tests share. The service and the key live as long as the object, while the
// download folder, the launcher and the exit log are renewed before each run.
class AppUpdateCheckerTest : public QObject
{
    Q_OBJECT

private:
    StandIn m_service;
    SigningKey m_key;
    QString m_savedBase;
    // Stays empty if no version was set, and is handed back in that form at the end.
    std::optional<QString> m_savedVersion;
    // Replacing the pointer deletes the previous folder with all its contents.
    std::unique_ptr<QTemporaryDir> m_downloads;
    // Shared with the checker, so a test can set refuse beforehand and read started afterwards.
    std::shared_ptr<RecordingProcessLauncher> m_launcher;
    QStringList m_exit; // what happened on the way out, in order

    // Builds a checker whose way out only writes to m_exit, so a successful install does not end
    // the test program. Both callbacks hold this object's pointer, so the checker must not outlive
    // it; the tests keep it in a local variable.
    std::unique_ptr<AppUpdateChecker> makeChecker(QByteArray key = {})
    {
        AppUpdateChecker::Options options;
        options.launcher = m_launcher;
        options.beforeExit = [this] { m_exit << QStringLiteral("flush"); };
        options.endProgram = [this] { m_exit << QStringLiteral("end"); };
        // Only a null key stands for the test's own key. An empty but non-null one would be passed
        // on as it is.
        options.publicKeyPem = key.isNull() ? m_key.publicPem() : key;
        options.plainHttpHost = QStringLiteral("127.0.0.1");
        options.downloadRoot = m_downloads->path();
        return std::make_unique<AppUpdateChecker>(options);
    }

    // Puts an update into the service's state. Installer and signature are raw bytes and travel as
    // base64, because JSON strings hold text. A null signature leaves the key out altogether,
    // while an empty one is stored as an empty string; install() needs both cases.
    void offer(const QString &version, const QByteArray &installer, const QByteArray &signature)
    {
        Json update{{"version", version.toStdString()}, {"installer", installer.toBase64().toStdString()}};
        if (!signature.isNull())
            update["signature"] = signature.toBase64().toStdString();
        m_service.state()["appUpdate"] = update;
    }

    // The manifest's answer from now on, in place of any scripted before.
    void scriptManifest(const QByteArray &body, int status = 200)
    {
        m_service.clearScripts();
        m_service.script("GET", kManifest, {.status = status, .body = body});
    }

    // Matches by prefix, so the installer and its signature both count: a full download makes 2.
    int installerRequests() const
    {
        int count = 0;
        for (const auto &request : m_service.log())
            count += request.path.startsWith(u"/downloads/windows/VelkPOSSetup") ? 1 : 0;
        return count;
    }

private slots:
    // Runs once before all tests, and a failure here keeps them from running. The address and
    // version must be saved now, before init() overwrites them.
    void initTestCase()
    {
        QVERIFY(m_key.isValid());
        QVERIFY(m_service.listen());
        m_savedBase = velkHttp().identity().base();
        m_savedVersion = appVersion();
    }

    // Runs before every test function and again before every data row, so no row sees the
    // requests, files or launches of the one before.
    void init()
    {
        m_service.reset();
        velkHttp().identity().setBase(m_service.baseUrl());
        // The build suffix is deliberate: manifest() expects the checker to report plain 1.2.0.
        setAppVersion(QStringLiteral("1.2.0+7"));
        m_downloads = std::make_unique<QTemporaryDir>();
        m_launcher = std::make_shared<RecordingProcessLauncher>();
        m_exit.clear();
    }

    // Qt Test calls this after the last test even if some failed, so later test classes in the
    // same program find the old address and version.
    void cleanupTestCase()
    {
        velkHttp().identity().setBase(m_savedBase);
        setAppVersion(m_savedVersion);
    }

    void isNewer_data()
    {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<QString>("installed");
        QTest::addColumn<bool>("newer");

        // Parts are compared as numbers, so 10 is above 9. Compared as text, 1.10.0 would come
        // before 1.9.9.
        QTest::newRow("1.10.0 over 1.9.9") << "1.10.0"
                                           << "1.9.9" << true;
        QTest::newRow("2 over 1.99") << "2"
                                     << "1.99" << true;
        QTest::newRow("1.10 over 1.9") << "1.10"
                                       << "1.9" << true;
        QTest::newRow("1.9 under 1.10") << "1.9"
                                        << "1.10" << false;
        // A missing part counts as 0, so 1.2 and 1.2.0 are equal whichever side is shorter, and
        // equal is not newer.
        QTest::newRow("1.2 is 1.2.0") << "1.2"
                                      << "1.2.0" << false;
        QTest::newRow("1.2.0 is 1.2") << "1.2.0"
                                      << "1.2" << false;
        QTest::newRow("1.2.1 over 1.2") << "1.2.1"
                                        << "1.2" << true;
        QTest::newRow("equal") << "1.4.2"
                               << "1.4.2" << false;
        // Reads as 1.2.0, which equals 1.2 and is therefore not newer.
        QTest::newRow("letters count as 0") << "1.2.beta"
                                            << "1.2" << false;
        // Reads as 1.0.3, which is above 1.0.2 in the last part.
        QTest::newRow("empty part counts as 0") << "1..3"
                                                << "1.0.2" << true;
    }

    void isNewer()
    {
        QFETCH(QString, remote);
        QFETCH(QString, installed);
        QFETCH(bool, newer);
        QCOMPARE(AppUpdateChecker::isNewer(remote, installed), newer);
    }

    // One check against each manifest; one that is unusable or unsafe offers
    // nothing and leaves nothing to download.
    void manifest_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("available"); // "" = none
        QTest::addColumn<bool>("failed");

        const auto manifest = [](const char *version, const char *url) {
            return bytes(Json{{"version", version}, {"url", url}});
        };
        const char *https = "https://dl.example/VelkPOSSetup.exe";

        // Newer here means newer than the 1.2.0 that init() sets.
        QTest::newRow("newer") << manifest("1.3.0", https) << 200 << "1.3.0" << false;
        QTest::newRow("1.10 over 1.2.0") << manifest("1.10", https) << 200 << "1.10" << false;
        // The same or an older version is a good answer with nothing to offer, not a failure.
        QTest::newRow("same version") << manifest("1.2.0", https) << 200 << "" << false;
        QTest::newRow("1.2 is the installed 1.2.0") << manifest("1.2", https) << 200 << "" << false;
        QTest::newRow("older") << manifest("1.1.9", https) << 200 << "" << false;
        QTest::newRow("other keys ignored")
            << bytes(
                   Json{{"notes", "x"}, {"version", "1.3"}, {"url", "https://dl.example/a.exe"}, {"size", 9}})
            << 200 << "1.3" << false;
        // Passes only because makeChecker() names this host as the one allowed plain http. Nothing
        // is fetched from the address, since this test does not download when a version is
        // available.
        QTest::newRow("plain http on the test host")
            << manifest("1.3.0", "http://127.0.0.1:9/VelkPOSSetup.exe") << 200 << "1.3.0" << false;

        // A version has to consist of numbers and dots. A path, letter, blank or empty text fails
        // the whole check instead of counting as 0, as it may in isNewer().
        QTest::newRow("version ..\\x") << manifest("..\\x", https) << 200 << "" << true;
        QTest::newRow("version with a path") << manifest("1.3.0/../../x", https) << 200 << "" << true;
        QTest::newRow("version with a letter") << manifest("v1.3", https) << 200 << "" << true;
        QTest::newRow("version with a blank") << manifest("1.3.0 ", https) << 200 << "" << true;
        QTest::newRow("empty version") << manifest("", https) << 200 << "" << true;
        QTest::newRow("plain http elsewhere")
            << manifest("1.3.0", "http://dl.example/a.exe") << 200 << "" << true;
        QTest::newRow("ftp") << manifest("1.3.0", "ftp://dl.example/a.exe") << 200 << "" << true;
        QTest::newRow("local file") << manifest("1.3.0", "file:///tmp/a.exe") << 200 << "" << true;
        QTest::newRow("relative address") << manifest("1.3.0", "/downloads/a.exe") << 200 << "" << true;
        // An address with a user name and password is refused even over https.
        QTest::newRow("https with a user")
            << manifest("1.3.0", "https://u:p@dl.example/a.exe") << 200 << "" << true;
        QTest::newRow("no url") << bytes(Json{{"version", "1.3.0"}}) << 200 << "" << true;
        // The version must be a JSON string; a bare number is not converted.
        QTest::newRow("version a number")
            << bytes(Json{{"version", 13}, {"url", "https://dl.example/a"}}) << 200 << "" << true;
        QTest::newRow("an array") << bytes(Json::array({Json{{"version", "1.3.0"}}})) << 200 << "" << true;
        QTest::newRow("not JSON") << QByteArray("<html>") << 200 << "" << true;
        // The body is a good manifest in both status rows, so the status alone makes the check
        // fail.
        QTest::newRow("status 500") << manifest("1.3.0", https) << 500 << "" << true;
        QTest::newRow("status 404") << manifest("1.3.0", https) << 404 << "" << true;
    }

    void manifest()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, available);
        QFETCH(bool, failed);

        scriptManifest(body, status);
        auto checker = makeChecker();
        // The spy has to exist before the check starts, or it would miss the first signal.
        QSignalSpy changed(checker.get(), &AppUpdateChecker::changed);
        velktest::await(checker->check());

        QCOMPARE(m_service.count("GET", kManifest), 1);
        // One check gives exactly two signals, whether it succeeds or fails.
        QCOMPARE(changed.size(), 2);
        QVERIFY(!checker->checking());
        QCOMPARE(checker->checkFailed(), failed);
        QCOMPARE(checker->installedVersion(), std::optional(QStringLiteral("1.2.0")));
        // An absent version becomes an empty string, to match the "none" of the table.
        QCOMPARE(checker->availableVersion().value_or(QString()), available);
        QCOMPARE(checker->updateOffered(), !available.isEmpty());
        // The checker is new, so after a failed check there is no earlier time to show.
        QCOMPARE(checker->lastCheckTime().has_value(), !failed);
        using Status = AppUpdateChecker::Status;
        // Failure is tested first: the failed rows also have no available version and would
        // otherwise be expected to be up to date.
        QCOMPARE(checker->status(), failed                 ? Status::CheckFailed
                                    : !available.isEmpty() ? Status::Available
                                                           : Status::UpToDate);

        if (available.isEmpty()) {
            // Nothing on offer: asking to install fetches and writes nothing.
            velktest::await(checker->downloadAndInstall());
            QVERIFY(!checker->downloading());
            QVERIFY(!checker->downloadFailed());
            QCOMPARE(installerRequests(), 0);
            QCOMPARE(filesUnder(m_downloads->path()), QStringList());
            // filesUnder() sees files only; this also catches an empty folder left in the download
            // root.
            QVERIFY(QDir(m_downloads->path()).isEmpty());
            QVERIFY(m_launcher->started.isEmpty());
        }
    }

    // Takes one checker through four checks: a good one, a manifest without a url, a service that
    // is down, and a manifest of the installed version. Only the last may change the offer.
    void failedCheckKeepsTheEarlierOffer()
    {
        offer(QStringLiteral("1.3.0"), kInstaller, m_key.sign(kInstaller));
        auto checker = makeChecker();
        velktest::await(checker->check());
        QCOMPARE(checker->availableVersion(), std::optional(QStringLiteral("1.3.0")));
        const auto checkedAt = checker->lastCheckTime();
        QVERIFY(checkedAt);
        QCOMPARE(checker->installerUrl(), std::optional(QUrl(m_service.baseUrl() + kInstallerPath)));

        // The version is newer but the url is missing. The checker must not take half of the
        // manifest, so the latest version stays 1.3.0 along with the offer, and the time stays
        // that of the last good check.
        scriptManifest(bytes(Json{{"version", "1.4.0"}}));
        velktest::await(checker->check());
        QVERIFY(checker->checkFailed());
        QCOMPARE(checker->availableVersion(), std::optional(QStringLiteral("1.3.0")));
        QCOMPARE(checker->latestVersion(), std::optional(QStringLiteral("1.3.0")));
        QCOMPARE(checker->lastCheckTime(), checkedAt);

        m_service.setDown(true);
        velktest::await(checker->check());
        // The service is brought up again before the comparisons, because a failing one leaves the
        // method at once.
        m_service.setDown(false);
        QVERIFY(checker->checkFailed());
        QCOMPARE(checker->availableVersion(), std::optional(QStringLiteral("1.3.0")));

        // A manifest of the installed version takes the offer away.
        scriptManifest(bytes(Json{{"version", "1.2.0"}, {"url", "https://dl.example/a.exe"}}));
        velktest::await(checker->check());
        QVERIFY(!checker->checkFailed());
        QCOMPARE(checker->availableVersion(), std::nullopt);
        // The latest version follows the last good manifest even when it is not newer, while the
        // available version is set only when there is something to install.
        QCOMPARE(checker->latestVersion(), std::optional(QStringLiteral("1.2.0")));
        QCOMPARE(checker->status(), AppUpdateChecker::Status::UpToDate);
    }

    void dismissedUntilAManualCheck()
    {
        offer(QStringLiteral("1.3.0"), kInstaller, m_key.sign(kInstaller));
        auto checker = makeChecker();
        velktest::await(checker->check());
        QVERIFY(checker->updateOffered());

        // Dismissing hides the offer at once. A plain check() that finds the same version keeps it
        // hidden; check(true), the manual one, brings it back.
        checker->dismiss();
        QVERIFY(!checker->updateOffered());
        velktest::await(checker->check());
        QVERIFY(!checker->updateOffered()); // a periodic check does not bring it back
        velktest::await(checker->check(true));
        QVERIFY(checker->updateOffered());
    }

    // Only a file whose signature passes under the pinned key is started;
    // every other attempt keeps the program running, the offer on, and no
    // file behind.
    void install_data()
    {
        // Names the one thing that goes wrong in the row; an empty text is the row that must
        // succeed. install() compares these words, so both places have to change together.
        QTest::addColumn<QString>("fault");

        QTest::newRow("good signature") << "";
        QTest::newRow("signature of other bytes") << "bad signature";
        QTest::newRow("signed with another key") << "other key";
        QTest::newRow("no signature file") << "no signature";
        QTest::newRow("empty signature file") << "empty signature";
        QTest::newRow("installer answers 500") << "installer status";
        QTest::newRow("installer cannot start") << "launcher refuses";
        QTest::newRow("key that does not read") << "broken key";
    }

    // Sets up one fault and runs a whole check and download. Four faults change the signature, one
    // the service's answer, one the launcher and one the key given to the checker. The check
    // itself succeeds in every row, so what differs comes from the download.
    void install()
    {
        QFETCH(QString, fault);

        QByteArray signature = m_key.sign(kInstaller);
        // A genuine signature by the right key, but made over longer data than the file that is
        // served.
        if (fault == u"bad signature")
            signature = m_key.sign(kInstaller + "tampered");
        else if (fault == u"other key")
            signature = SigningKey().sign(kInstaller);
        else if (fault == u"no signature")
            signature = QByteArray();
        else if (fault == u"empty signature")
            signature = QByteArray("");
        offer(QStringLiteral("1.3.0"), kInstaller, signature);
        // Only the installer's path is scripted to fail; the manifest is still answered, so the
        // offer appears as usual.
        if (fault == u"installer status")
            m_service.script("GET", kInstallerPath, {.status = 500});
        m_launcher->refuse = fault == u"launcher refuses";
        // A null array makes makeChecker() use the test's own key, so the other rows verify under
        // the right one.
        auto checker = makeChecker(fault == u"broken key" ? QByteArray("-----BEGIN PUBLIC KEY-----\nAAAA\n")
                                                          : QByteArray());

        velktest::await(checker->check());
        QCOMPARE(checker->availableVersion(), std::optional(QStringLiteral("1.3.0")));

        // Created after the check, so it counts the signals of the download alone.
        QSignalSpy changed(checker.get(), &AppUpdateChecker::changed);
        auto first = checker->downloadAndInstall();
        // The download is marked as running before anything awaits it, which is what lets the
        // second call below see it.
        QVERIFY(checker->downloading());
        // A second request while one runs does nothing.
        velktest::await(checker->downloadAndInstall());
        velktest::await(std::move(first));
        // The second call added no requests. The installer is asked for first, so a 500 there
        // means that the signature is not requested at all. With an unreadable key both are still
        // fetched.
        QCOMPARE(installerRequests(), fault == u"installer status" ? 1 : 2); // the file and its signature

        if (fault.isEmpty()) {
            QCOMPARE(m_launcher->started.size(), 1);
            const QString program = m_launcher->started.first().program;
            QVERIFY(m_launcher->started.first().arguments.isEmpty());
            QCOMPARE(QFileInfo(program).fileName(), QStringLiteral("VelkPOSSetup-1.3.0.exe"));
            // The slash keeps a neighbouring folder whose name merely begins with the same text
            // from matching.
            QVERIFY(program.startsWith(m_downloads->path() + u'/'));
            QFile file(program);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), kInstaller);
            // Without the owner's execute bit a Unix system would not start the downloaded file.
            QVERIFY(file.permissions().testFlag(QFileDevice::ExeOwner));
            // Its folder is the user's alone.
            const QFileInfo folder(QFileInfo(program).absolutePath());
            // Masks out the six bits for group and others and expects none of them to be set; the
            // owner's own bits are not looked at.
            QCOMPARE(folder.permissions() &
                         (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther |
                          QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup),
                     QFileDevice::Permissions());
            // The order matters: the flush has to come before the program ends, since nothing
            // could be saved afterwards.
            QCOMPARE(m_exit, (QStringList{u"flush"_qs, u"end"_qs}));
            QVERIFY(!checker->downloadFailed());
            QCOMPARE(checker->downloadFailureText(), QString());
            return;
        }

        // A refusing launcher still records the attempt. In the other failing rows the launcher is
        // not reached.
        QCOMPARE(m_launcher->started.size(), fault == u"launcher refuses" ? 1 : 0);
        QVERIFY(m_exit.isEmpty()); // the program goes on
        QVERIFY(!checker->downloading());
        QVERIFY(checker->downloadFailed());
        // All faults show the same text, whatever the cause.
        QCOMPARE(checker->downloadFailureText(), QStringLiteral("Не удалось скачать обновление"));
        QCOMPARE(checker->availableVersion(), std::optional(QStringLiteral("1.3.0")));
        // The ignored second call gives no signals of its own, so there are two for the whole
        // failed download.
        QCOMPARE(changed.size(), 2);
        // Holds for the refused launch too, where the file had already been verified and handed to
        // the launcher.
        QCOMPARE(filesUnder(m_downloads->path()), QStringList());
    }

    // Drives the periodic check with a clock that moves only when told to. start() checks at once,
    // and two further checks follow, each one interval after the last.
    void threeHourlyChecks()
    {
        TestClock clock;
        Clock::setInstance(&clock);
        // Removes the test clock on every way out, including a failed comparison. It is declared
        // after the clock and before the checker, so the checker goes first, then the instance is
        // reset, and only then is the clock destroyed.
        struct Restore
        {
            ~Restore() { Clock::setInstance(nullptr); }
        } restore;
        {
            auto checker = makeChecker();
            checker->start();
            // The request runs through the event loop, so the count has to be waited for. The same
            // goes for the end of the check before its time is read.
            QTRY_COMPARE(m_service.count("GET", kManifest), 1);
            QTRY_VERIFY(!checker->checking());
            // The test clock stands still during the check, so the times match exactly. The
            // checker gives local time, hence the conversion to UTC before comparing.
            QCOMPARE(checker->lastCheckTime()->toUTC(), clock.now());
            QCOMPARE(checker->lastCheckTime()->timeSpec(), Qt::LocalTime);

            // The test clock fires what is due inside advance(), and a check
            // shows at once that it runs.
            clock.advance(AppUpdateChecker::kCheckIntervalMs - 1000);
            // One second short of the interval, nothing may have started.
            QVERIFY(!checker->checking());
            QCOMPARE(m_service.count("GET", kManifest), 1);

            // Completes the interval exactly: (interval - 1000) + 1000.
            clock.advance(1000);
            QVERIFY(checker->checking());
            QTRY_COMPARE(m_service.count("GET", kManifest), 2);
            QTRY_VERIFY(!checker->checking());
            QCOMPARE(checker->lastCheckTime()->toUTC(), clock.now());

            // A full interval in one step, which shows that the timer goes on after its first
            // firing.
            clock.advance(AppUpdateChecker::kCheckIntervalMs);
            QTRY_COMPARE(m_service.count("GET", kManifest), 3);
            QTRY_VERIFY(!checker->checking());
        }
    }
};

// The verification itself, for each kind of key a build may pin.
class SignatureCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void verify_data()
    {
        QTest::addColumn<int>("kind");
        // The kind travels through the table as an int, and verify() casts it back.
        QTest::newRow("Ed25519") << int(SigningKey::Kind::Ed25519);
        QTest::newRow("EC P-256") << int(SigningKey::Kind::EcP256);
        QTest::newRow("RSA 2048") << int(SigningKey::Kind::Rsa2048);
    }

    void verify()
    {
        QFETCH(int, kind);
        const SigningKey key{SigningKey::Kind(kind)};
        // A second key of the same kind, so that its signature is refused for the key itself and
        // not for a different algorithm.
        const SigningKey other{SigningKey::Kind(kind)};
        QVERIFY(key.isValid());
        // 100,003 bytes, so verification is also tried on data far larger than the small installer
        // above.
        const QByteArray data = QByteArray(100'000, 'x') + "end";
        const QByteArray signature = key.sign(data);
        QVERIFY(!signature.isEmpty());

        // The good case comes first: it shows that data, signature and key fit together, so the
        // refusals below are due to the one thing changed in each.
        QVERIFY(verifyDetachedSignature(data, signature, key.publicPem()));
        QVERIFY(!verifyDetachedSignature(data + "!", signature, key.publicPem()));
        QVERIFY(!verifyDetachedSignature(data, other.sign(data), key.publicPem()));
        QByteArray flipped = signature;
        // Flips the lowest bit of the middle byte and keeps the length. In a 64-byte Ed25519
        // signature that is the byte at index 32.
        flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x01);
        QVERIFY(!verifyDetachedSignature(data, flipped, key.publicPem()));
        // An empty key, an empty signature and a key that cannot be read must each give false,
        // just like a wrong signature.
        QVERIFY(!verifyDetachedSignature(data, signature, QByteArray()));
        QVERIFY(!verifyDetachedSignature(data, QByteArray(), key.publicPem()));
        QVERIFY(!verifyDetachedSignature(data, signature, "not a key"));
    }
};

// Both classes live in this source file, so each is registered by itself, and the moc output is
// included below because they use Q_OBJECT outside a header.
VELK_TEST(AppUpdateCheckerTest)
VELK_TEST(SignatureCheckTest)

#include "app_update_checker_test.moc"
