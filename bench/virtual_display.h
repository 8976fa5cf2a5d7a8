#pragma once

#include "proc_status.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

// The benchmarks that run the shipped client: an X server of their own
// (Xvfb on a free display, as a person's desktop would be) and the programs
// started on it, each watched for a line it prints.
namespace bench {

class VirtualDisplay
{
public:
    VirtualDisplay() = default;
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;
    ~VirtualDisplay()
    {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }

    // False without Xvfb (scripts/setup installs it) or when it did not come up.
    bool start()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            return false;
        int number = 300 + int(QCoreApplication::applicationPid() % 300);
        while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) ||
               QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            ++number;
        m_name = QStringLiteral(":%1").arg(number);
        m_server.start(QStringLiteral("Xvfb"),
                       {m_name, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x800x24"),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!m_server.waitForStarted())
            return false;
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
        for (int i = 0; i < 200 && !QFile::exists(socket); ++i)
            QThread::msleep(50);
        return QFile::exists(socket);
    }

    QString name() const { return m_name; }

private:
    QProcess m_server;
    QString m_name;
};

// A program on the display, from its start until it printed a line holding
// `signal` (the event loop runs meanwhile, so an in-process stand-in answers).
class WatchedRun
{
public:
    WatchedRun(const QString &program, const QProcessEnvironment &env, const QStringList &arguments = {})
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setProcessEnvironment(env);
        QObject::connect(&m_process, &QProcess::readyRead, &m_process,
                         [this] { m_output += m_process.readAll(); });
        m_clock.start();
        m_startedAt = std::chrono::steady_clock::now();
        m_process.start(program, arguments);
    }
    WatchedRun(const WatchedRun &) = delete;
    WatchedRun &operator=(const WatchedRun &) = delete;
    ~WatchedRun()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }

    // Milliseconds from the start to the first line holding `signal`; none
    // when it did not come within `timeoutMs` or the program ended first.
    std::optional<double> waitFor(const QByteArray &signal, int timeoutMs = 120000)
    {
        QEventLoop loop;
        std::optional<double> seenAt;
        auto look = [&] {
            if (!seenAt && m_output.contains(signal)) {
                seenAt = m_clock.nsecsElapsed() / 1e6;
                loop.quit();
            }
        };
        const auto reading = QObject::connect(&m_process, &QProcess::readyRead, &loop, look);
        const auto ended = QObject::connect(&m_process, &QProcess::finished, &loop, [&loop] { loop.quit(); });
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        look();
        if (!seenAt && m_process.state() != QProcess::NotRunning)
            loop.exec();
        QObject::disconnect(reading);
        QObject::disconnect(ended);
        if (!seenAt)
            std::fprintf(stderr, "no \"%s\" from %s; it said:\n%s\n", signal.constData(),
                         qPrintable(m_process.program()), m_output.right(4000).constData());
        return seenAt;
    }

    // Just before the program was started (fork and exec included after it).
    std::chrono::steady_clock::time_point startedAt() const { return m_startedAt; }

    qint64 pid() const { return m_process.processId(); }
    QByteArray output() const { return m_output; }

private:
    QProcess m_process;
    QElapsedTimer m_clock;
    std::chrono::steady_clock::time_point m_startedAt;
    QByteArray m_output;
};

// A program the build names relative to the benchmark's own folder, so no
// object holds where the checkout lies and clones share the compiler cache.
inline QString besideBench(const char *relative)
{
    return QCoreApplication::applicationDirPath() + u'/' + QString::fromUtf8(relative);
}

// The environment of a program on `display` with its own profile under
// `home`: settings, data and caches there and nowhere else.
inline QProcessEnvironment displayEnvironment(const QString &display, const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    return env;
}

} // namespace bench
