#include "test_main.h"

#include "core/json.h"
#include "standin.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace velk;

using standin::StandIn;

// A new user's first run with the shipped client: a clean profile pairs with
// the demo code, signs in with the demo owner's PIN and lands in the office;
// started again, the client goes straight to the PIN screen, and signs in
// from the device's cache while the service is down. The client runs
// under its own virtual X server and is driven with real key presses and
// clicks.
class FirstRunTest : public QObject
{
    Q_OBJECT

private:
    StandIn m_service; // the demo data of scripts/run
    QProcess m_xserver;
    QString m_display;
    QTemporaryDir m_profile;
    std::unique_ptr<QProcess> m_client;
    QString m_log;

    // The keypad's "1" in the 1280×800 window: the PIN screen has no keyboard
    // shortcuts, so its keys are clicked where they are drawn.
    static constexpr int kKeyOneX = 698;
    static constexpr int kKeyOneY = 327;

    QProcessEnvironment clientEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_profile.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_profile.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_profile.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("VELK_BASE_UZ"), m_service.baseUrl());
        env.insert(QStringLiteral("VELK_BASE_INTL"), m_service.baseUrl());
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("velk.screen.info=true"));
        return env;
    }

    void startClient()
    {
        m_log.clear();
        m_client = std::make_unique<QProcess>();
        m_client->setProcessChannelMode(QProcess::MergedChannels);
        m_client->setProcessEnvironment(clientEnvironment());
        connect(m_client.get(), &QProcess::readyRead, this,
                [this] { m_log += QString::fromUtf8(m_client->readAll()); });
        m_client->start(QStringLiteral(VELK_POS_BINARY), {});
        QVERIFY(m_client->waitForStarted());
    }

    void stopClient()
    {
        if (!m_client)
            return;
        m_client->terminate();
        if (!m_client->waitForFinished(10000))
            m_client->kill();
        m_client->waitForFinished();
        m_client.reset();
    }

    // What the service was asked, for a failure's message.
    QString requests() const
    {
        QString text;
        for (const auto &request : m_service.log())
            text += QString::fromUtf8(request.method) + u' ' + request.path + u'\n';
        return text;
    }

    // The demo owner's PIN, 1111, on the keypad.
    void typeOwnerPin()
    {
        for (int i = 0; i < 4; ++i) {
            xdotool({QStringLiteral("mousemove"), QString::number(kKeyOneX), QString::number(kKeyOneY),
                     QStringLiteral("click"), QStringLiteral("1")});
            QTest::qWait(150);
        }
    }

    bool shows(const QString &screen) const { return m_log.contains(QStringLiteral("screen: ") + screen); }

    void xdotool(const QStringList &arguments)
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("xdotool"), arguments);
        QVERIFY(tool.waitForFinished(10000));
        QCOMPARE(tool.exitCode(), 0);
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("needs Xvfb and xdotool (scripts/setup installs them)");
        QVERIFY(m_service.listen());
        int number = 90 + int(QCoreApplication::applicationPid() % 400);
        while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) ||
               QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            ++number;
        m_display = QStringLiteral(":%1").arg(number);
        m_xserver.start(QStringLiteral("Xvfb"),
                        {m_display, QStringLiteral("-screen"), QStringLiteral("0"),
                         QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QVERIFY(m_xserver.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)), 10000);
    }

    void cleanupTestCase()
    {
        stopClient();
        m_xserver.terminate();
        m_xserver.waitForFinished(5000);
    }

    void cleanup() { stopClient(); }

    void pairSignInAndComeBack()
    {
        startClient();
        QTRY_VERIFY_WITH_TIMEOUT(shows(QStringLiteral("PairingScreen")), 30000);
        // The code field has the focus when the screen opens.
        QTest::qWait(500);
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"),
                 QStringLiteral("482913")});
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        QTRY_VERIFY_WITH_TIMEOUT(shows(QStringLiteral("LoginScreen")), 30000);
        QCOMPARE(m_service.count("POST", QStringLiteral("/api/pos/pair")), 1);

        QTest::qWait(500);
        typeOwnerPin();
        QTRY_VERIFY2_WITH_TIMEOUT(shows(QStringLiteral("QWidget officeHome")), qPrintable(m_log + requests()),
                                  30000);
        const auto checks = m_service.logFor("POST", QStringLiteral("/api/pos/loc-center/verify-pin"));
        QCOMPARE(checks.size(), 1);
        QVERIFY2(checks.first().body.contains("\"1111\""), checks.first().body.constData());

        // Started again: paired already, so the PIN screen comes first.
        stopClient();
        m_service.clearLog();
        startClient();
        QTRY_VERIFY_WITH_TIMEOUT(shows(QStringLiteral("LoginScreen")), 30000);
        QVERIFY2(!shows(QStringLiteral("PairingScreen")), qPrintable(m_log));
        QCOMPARE(m_service.count("POST", QStringLiteral("/api/pos/pair")), 0);
    }

    // Runs on the profile the first run paired. A PIN confirmed online signs
    // in from the device's cache while the service is down; once the service
    // refuses that PIN, the cached sign-in's background check sends the client
    // back to a fresh PIN screen.
    void offlineSignInFromTheCache()
    {
        m_service.setDown(true);
        startClient();
        QTRY_VERIFY_WITH_TIMEOUT(shows(QStringLiteral("LoginScreen")), 30000);
        QTest::qWait(500);
        typeOwnerPin();
        QTRY_VERIFY2_WITH_TIMEOUT(shows(QStringLiteral("QWidget officeHome")), qPrintable(m_log), 30000);
        stopClient();

        // Back up, but the owner's PIN was changed in the office meanwhile.
        m_service.setDown(false);
        for (Json &member : m_service.state()["staff"]) {
            if (member.value("pin", "") == "1111")
                member["pin"] = "9999";
        }
        m_service.clearLog();
        startClient();
        QTRY_VERIFY_WITH_TIMEOUT(shows(QStringLiteral("LoginScreen")), 30000);
        QTest::qWait(500);
        m_log.clear();
        typeOwnerPin();
        // In at once from the cache, then out again when the service refuses.
        QTRY_VERIFY2_WITH_TIMEOUT(shows(QStringLiteral("QWidget officeHome")), qPrintable(m_log), 30000);
        QTRY_VERIFY2_WITH_TIMEOUT(m_log.indexOf(QStringLiteral("screen: LoginScreen")) >
                                      m_log.indexOf(QStringLiteral("screen: QWidget officeHome")),
                                  qPrintable(m_log + requests()), 30000);
        QCOMPARE(m_service.count("POST", QStringLiteral("/api/pos/loc-center/verify-pin")), 1);
    }
};

VELK_TEST(FirstRunTest)

#include "first_run_test.moc"
