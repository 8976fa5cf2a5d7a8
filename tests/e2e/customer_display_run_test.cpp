#include "test_main.h"

#include "pos_client.h"
#include "standin.h"

#include "platform/prefs.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <optional>
#include <utility>

#include <signal.h>

using namespace velk;

using standin::StandIn;

namespace {

// The state letter and the parent of a process, from its stat line; none
// when it is gone.
std::optional<std::pair<char, qint64>> processState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    const QList<QByteArray> fields = close >= 0 ? text.mid(close + 2).split(' ') : QList<QByteArray>();
    if (fields.size() < 2 || fields.at(0).isEmpty())
        return std::nullopt;
    return std::pair{fields.at(0).at(0), fields.at(1).toLongLong()};
}

// Gone, or a zombie left for whoever reaps it.
bool displayEnded(qint64 pid)
{
    const auto state = processState(pid);
    return !state || state->first == 'Z';
}

// The running display windows the client `parent` started. Only its own
// children count: a program the window itself starts is, until it has
// loaded, a copy of the window with the same arguments and environment.
QList<qint64> customerDisplayProcesses(qint64 parent)
{
    QList<qint64> out;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        const auto state = processState(pid);
        if (!state || state->first == 'Z' || state->second != parent)
            continue;
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!command.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> arguments = command.readAll().split('\0');
        if (arguments.size() >= 4 && arguments.at(1) == "multi_window" &&
            arguments.at(3) == "velk.customer_display")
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
        const qint64 client = m_client.processId();
        QTRY_VERIFY2_WITH_TIMEOUT(customerDisplayProcesses(client).size() == 1, qPrintable(m_client.log()),
                                  30000);
        const QList<qint64> displays = customerDisplayProcesses(client);
        QCOMPARE(displays.size(), 1);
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
