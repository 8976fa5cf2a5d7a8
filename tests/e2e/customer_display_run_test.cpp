#include "test_main.h"

#include "pos_client.h"
#include "standin.h"

#include "platform/prefs.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <signal.h>

using namespace velk;

using standin::StandIn;

namespace {

// Gone, or a zombie left for whoever reaps it.
bool displayEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && text.mid(close + 2, 1) == "Z";
}

// The running processes of the display window whose profile is `dataHome`
// (a window inherits the client's environment).
QList<qint64> customerDisplayProcesses(const QString &dataHome)
{
    QList<qint64> out;
    const QByteArray profile = "XDG_DATA_HOME=" + dataHome.toUtf8();
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number || displayEnded(pid))
            continue;
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
        QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
        if (!command.open(QIODevice::ReadOnly) || !environment.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> arguments = command.readAll().split('\0');
        if (arguments.size() >= 4 && arguments.at(1) == "multi_window" &&
            arguments.at(3) == "velk.customer_display" && environment.readAll().split('\0').contains(profile))
            out.append(pid);
    }
    return out;
}

} // namespace

// The shipped client with the guests' display switched on in its profile:
// a second process of the client with the display window's three arguments
// starts with it, shows a window of its own, and ends with the client.
class CustomerDisplayRunTest : public QObject
{
    Q_OBJECT

private:
    StandIn m_service;
    PosClient m_client;

private slots:
    void initTestCase() { m_client.setUp(m_service); }

    void cleanup() { m_client.stop(); }

    void displayComesAndGoesWithTheClient()
    {
        QVERIFY(QDir().mkpath(QFileInfo(m_client.preferencesPath()).path()));
        {
            platform::Prefs prefs(m_client.preferencesPath());
            prefs.setString(QStringLiteral("velk.customerDisplay"),
                            QStringLiteral(R"({"enabled":true,"displayId":null,"language":null,)"
                                           R"("logoPath":null,"promoPaths":[],"qrPaths":{}})"));
        }
        m_client.start(m_service);
        m_client.waitForWindow();
        if (QTest::currentTestFailed())
            return;
        QList<qint64> displays;
        QTRY_VERIFY2_WITH_TIMEOUT((displays = customerDisplayProcesses(m_client.dataHome())).size() == 1,
                                  qPrintable(m_client.log()), 30000);
        const QString display = QString::number(displays.first());
        QString window;
        QTRY_VERIFY2_WITH_TIMEOUT(
            !(window = m_client.xdotoolOutput({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                               QStringLiteral("--pid"), display}))
                 .isEmpty(),
            qPrintable(m_client.log()), 30000);

        m_client.kill();
        QTRY_VERIFY_WITH_TIMEOUT(displayEnded(displays.first()), 30000);
    }
};

VELK_TEST(CustomerDisplayRunTest)

#include "customer_display_run_test.moc"
