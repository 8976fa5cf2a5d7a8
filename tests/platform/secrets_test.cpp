/*
 * Drives SecretStore through its asynchronous read, write and remove, waiting for each result with
 * QCoro::waitFor, over a file that only its owner can read and over the credential store of the
 * operating system. The file tests work in a temporary directory, while the credential store tests
 * skip themselves unless VELK_KEYCHAIN_TEST is set. A later run of the program is played by a
 * second store with the same options. Several tests also record the messages printed meanwhile and
 * check that the secret is not among them.
 */
#include "test_main.h"

#include "platform/secret_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <qcoro/qcorotask.h>

using namespace velk;
using namespace velk::platform;

namespace {

// Every message the program prints while a test runs, to prove that no
// secret reaches the debug output.
QStringList g_messages;
// Holds the handler that CaptureMessages replaced, so that recorded messages still reach the
// normal test output.
QtMessageHandler g_previous = nullptr;

// Qt takes a plain function pointer here, which cannot carry state, so the list and the previous
// handler are globals.
void capture(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    g_messages.append(message);
    if (g_previous)
        g_previous(type, context, message);
}

// Records messages for the length of a scope and puts the previous handler back even when a failed
// check returns early. Two of these must not be alive at once: the second would save capture() as
// the previous handler, and capture() would then call itself without end.
struct CaptureMessages
{
    CaptureMessages()
    {
        g_messages.clear();
        g_previous = qInstallMessageHandler(capture);
    }
    ~CaptureMessages() { qInstallMessageHandler(g_previous); }
};

// secretLogged() searches for this as a substring, so it has to be text that no unrelated message
// would contain.
const QString kSecret = QStringLiteral("tok-5e6f1d-very-secret");

bool secretLogged()
{
    for (const QString &m : g_messages) {
        if (m.contains(kSecret))
            return true;
    }
    return false;
}

// Qt reports the rights of the owner and those of the current user as separate bits, and for a
// file the running user owns both sets are present. The tests compare for equality, so both are
// listed here, and any group or other bit makes the comparison fail.
QFileDevice::Permissions ownerOnlyFile()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
}

// A directory needs the execute bits as well, since without them even the owner could not reach
// the files inside.
QFileDevice::Permissions ownerOnlyDir()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser |
           QFileDevice::WriteUser | QFileDevice::ExeUser;
}

} // namespace

// The owner-only file: the store of a machine without a credential store.
class SecretStoreFileTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // The name becomes a folder below m_dir: different names keep tests apart, and the same name
    // gives a second store the same file. The folder is not created here, so that is left to the
    // store.
    SecretStore::Options fileOnly(const QString &name)
    {
        SecretStore::Options o;
        o.useKeychain = false;
        o.fallbackFile = m_dir.filePath(name + QStringLiteral("/secrets.json"));
        return o;
    }

private slots:
    void roundTripInAnOwnerOnlyFile()
    {
        CaptureMessages messages;
        SecretStore store(fileOnly(QStringLiteral("a")));
        QCOMPARE(store.backend(), SecretStore::Backend::File);
        // Nothing has been written yet, and reading a missing secret gives no value.
        QCOMPARE(QCoro::waitFor(store.read(QStringLiteral("device.token"))), std::nullopt);
        QVERIFY(QCoro::waitFor(store.write(QStringLiteral("device.token"), kSecret)));
        QVERIFY(QCoro::waitFor(store.write(QStringLiteral("other"), QStringLiteral("x"))));
        QCOMPARE(QCoro::waitFor(store.read(QStringLiteral("device.token"))), std::optional<QString>(kSecret));

        QCOMPARE(QFileInfo(store.fallbackFile()).permissions(), ownerOnlyFile());
        QCOMPARE(QFileInfo(QFileInfo(store.fallbackFile()).absolutePath()).permissions(), ownerOnlyDir());

        // A second store over the same file (the next run) sees it.
        SecretStore next(fileOnly(QStringLiteral("a")));
        QCOMPARE(QCoro::waitFor(next.read(QStringLiteral("device.token"))), std::optional<QString>(kSecret));
        QVERIFY(QCoro::waitFor(next.remove(QStringLiteral("device.token"))));
        QCOMPARE(QCoro::waitFor(next.read(QStringLiteral("device.token"))), std::nullopt);
        // Removing one secret must leave its neighbour in the same file untouched.
        QCOMPARE(QCoro::waitFor(next.read(QStringLiteral("other"))),
                 std::optional<QString>(QStringLiteral("x")));
        // Removing a key that was never stored counts as success.
        QVERIFY(QCoro::waitFor(next.remove(QStringLiteral("never-there"))));
        QVERIFY(!secretLogged());
    }

    void widenedPermissionsAreNarrowed()
    {
        SecretStore store(fileOnly(QStringLiteral("b")));
        QVERIFY(QCoro::waitFor(store.write(QStringLiteral("k"), kSecret)));
        QFile::setPermissions(store.fallbackFile(),
                              ownerOnlyFile() | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        // No write comes between the widening and the next check, so the read alone has to narrow
        // the file again.
        QCOMPARE(QCoro::waitFor(store.read(QStringLiteral("k"))), std::optional<QString>(kSecret));
        QCOMPARE(QFileInfo(store.fallbackFile()).permissions(), ownerOnlyFile());
    }

    void damagedFileReadsAsEmptyAndIsReplaced()
    {
        SecretStore store(fileOnly(QStringLiteral("c")));
        // The store has written nothing so far, so the test makes the folder before it can place a
        // damaged file there.
        QDir().mkpath(QFileInfo(store.fallbackFile()).absolutePath());
        QFile f(store.fallbackFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{not json");
        f.close();
        QCOMPARE(QCoro::waitFor(store.read(QStringLiteral("k"))), std::nullopt);
        // Nested far deeper than any real file: unreadable, not a crash.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("{\"k\":" + QByteArray(100'000, '[') + QByteArray(100'000, ']') + "}");
        f.close();
        QCOMPARE(QCoro::waitFor(store.read(QStringLiteral("k"))), std::nullopt);
        // The unreadable file must not block later writes: this one replaces it.
        QVERIFY(QCoro::waitFor(store.write(QStringLiteral("k"), QStringLiteral("v"))));
        QCOMPARE(QCoro::waitFor(store.read(QStringLiteral("k"))),
                 std::optional<QString>(QStringLiteral("v")));
    }

    // No session bus: the credential store fails fast and the file serves.
    void withoutCredentialStoreFallsBackToTheFile()
    {
        if (qEnvironmentVariableIsSet("VELK_KEYCHAIN_TEST"))
            QSKIP("a credential store runs in this session");
        const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        // Names a socket that does not exist. It is set before the store is created, so that the
        // store cannot reach a real bus of the session.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velk-no-bus");
        CaptureMessages messages;
        SecretStore::Options o = fileOnly(QStringLiteral("d"));
        o.useKeychain = true;
        SecretStore store(o);
        QVERIFY(QCoro::waitFor(store.write(QStringLiteral("device.token"), kSecret)));
        // The options asked for the credential store, so File here shows that the store switched
        // over by itself.
        QCOMPARE(store.backend(), SecretStore::Backend::File);
        QCOMPARE(QCoro::waitFor(store.read(QStringLiteral("device.token"))), std::optional<QString>(kSecret));
        QVERIFY(QFile::exists(store.fallbackFile()));
        QVERIFY(!secretLogged());
        // A null array means that the variable was not set, so it is unset again and not left
        // behind as an empty address.
        if (saved.isNull())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
    }
};

// The OS credential store: runs only inside a session with an unlocked
// keyring (ctest's platform_keychain starts one).
class SecretStoreKeychainTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Both modes name the same fallback file, which lets a file-only store leave a value for a
    // credential store one to find.
    SecretStore::Options options(bool keychain)
    {
        SecretStore::Options o;
        o.service = QStringLiteral("Velk POS test");
        o.useKeychain = keychain;
        o.fallbackFile = m_dir.filePath(QStringLiteral("secrets/secrets.json"));
        return o;
    }

private slots:
    // A skip in initTestCase() skips the whole class, so the tests below can count on a credential
    // store.
    void initTestCase()
    {
        if (!qEnvironmentVariableIsSet("VELK_KEYCHAIN_TEST"))
            QSKIP("needs a session bus with an unlocked keyring (ctest platform_keychain)");
    }

    void storesInTheCredentialStore()
    {
        CaptureMessages messages;
        SecretStore store(options(true));
        QVERIFY(QCoro::waitFor(store.write(QStringLiteral("device.token"), kSecret)));
        QCOMPARE(store.backend(), SecretStore::Backend::Keychain);
        // Once the credential store has taken the secret, no copy may land in the file.
        QVERIFY(!QFile::exists(store.fallbackFile()));

        SecretStore next(options(true));
        QCOMPARE(QCoro::waitFor(next.read(QStringLiteral("device.token"))), std::optional<QString>(kSecret));
        // The entry lives outside m_dir and would outlast the test if it were not removed here.
        QVERIFY(QCoro::waitFor(next.remove(QStringLiteral("device.token"))));
        QCOMPARE(QCoro::waitFor(next.read(QStringLiteral("device.token"))), std::nullopt);
        QVERIFY(!secretLogged());
    }

    // A value written to the file while the credential store was away is the
    // newer one: it wins and moves into the credential store.
    void fileValueMovesIntoTheCredentialStore()
    {
        SecretStore keychain(options(true));
        QVERIFY(QCoro::waitFor(keychain.write(QStringLiteral("k"), QStringLiteral("old"))));
        SecretStore away(options(false));
        QVERIFY(QCoro::waitFor(away.write(QStringLiteral("k"), QStringLiteral("new"))));

        SecretStore back(options(true));
        QCOMPARE(QCoro::waitFor(back.read(QStringLiteral("k"))),
                 std::optional<QString>(QStringLiteral("new")));
        QCOMPARE(QCoro::waitFor(away.read(QStringLiteral("k"))), std::nullopt); // the file copy is gone
        // With the file copy gone, this value can come only from the credential store, where it
        // has replaced old.
        QCOMPARE(QCoro::waitFor(back.read(QStringLiteral("k"))),
                 std::optional<QString>(QStringLiteral("new")));
        QVERIFY(QCoro::waitFor(back.remove(QStringLiteral("k"))));
    }
};

VELK_TEST(SecretStoreFileTest)
VELK_TEST(SecretStoreKeychainTest)

#include "secrets_test.moc"
