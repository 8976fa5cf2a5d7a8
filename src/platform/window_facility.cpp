/*
 * Starts further windows of the program as child processes and carries channel calls between them
 * and this process. createWindow() makes sure prepare() has a local server listening, then passes
 * the server's name to the child through its environment. The child connects back once per
 * channel; onConnection() waits for the first frame and onIntroduction() either files the
 * connection in m_served, for invoke(), or ties it to a handler in m_handlers. forget() takes a
 * window and its connections out again when its process ends. The monitor and focus methods stand
 * apart from this and need a QGuiApplication.
 */
#include "platform/window_facility.h"

#include "platform/clock.h"
#include "platform/platform_log.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QScreen>
#include <QWindow>

#include <qcoro/qcoroprocess.h>

namespace velk::platform {

using Json = nlohmann::ordered_json;

namespace {

// A missing key or a value that is not a string gives an empty string.
QString text(const Json &object, const char *key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                       : QString();
}

} // namespace

WindowFacility::WindowFacility(QObject *parent)
    : QObject(parent)
{}

WindowFacility::~WindowFacility()
{
    // Disconnected first, so that the end of a process does not call forget(), which would change
    // m_windows during this loop and signal from an object being destroyed. The wait holds for at
    // most 2000 ms per window, so three windows that do not end could take 6 seconds.
    for (Window &window : m_windows) {
        if (window.process) {
            window.process->disconnect(this);
            window.process->kill();
            window.process->waitForFinished(2000);
        }
    }
}

QString WindowFacility::program() const
{
    return m_program.isEmpty() ? QCoreApplication::applicationFilePath() : m_program;
}

bool WindowFacility::prepare(QString *error)
{
    // Later calls keep the running server and its name, since windows already started were given
    // that name.
    if (m_server)
        return true;
    auto *server = new QLocalServer(this);
    // Only this user's processes may connect; the name is new for every run.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    const quint64 random = QRandomGenerator::system()->generate64();
    // The number is written as 16 hex digits padded with zeros: process 4321 with the random value
    // 255 gives "velk-windows-4321-00000000000000ff".
    const QString name = QStringLiteral("velk-windows-%1-%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(random, 16, 16, QLatin1Char('0'));
    // m_server is set only after listen() succeeds, so a failed attempt leaves nothing behind and
    // a later call can try again.
    if (!server->listen(name)) {
        if (error)
            *error = server->errorString();
        delete server;
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, &WindowFacility::onConnection);
    m_server = server;
    return true;
}

bool WindowFacility::isPrepared() const
{
    return m_server != nullptr;
}

QString WindowFacility::serverName() const
{
    return m_server ? m_server->serverName() : QString();
}

void WindowFacility::registerChannel(const QString &name, ChannelHandler handler)
{
    m_handlers[name] = std::move(handler);
}

// Completes with the new window's id once its process has started; throws ChannelError when the
// server cannot listen or the process does not start.
QCoro::Task<QString> WindowFacility::createWindow(QString argument)
{
    QString error;
    if (!prepare(&error))
        throw ChannelError(("channels: " + error).toStdString());
    QPointer<WindowFacility> self(this);
    const QString id = QString::number(m_nextId++);
    auto *process = new QProcess(this);
    process->setProgram(program());
    process->setArguments({QStringLiteral("multi_window"), id, argument});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // WindowChannelClient reads this variable in the child to find its way back.
    environment.insert(QString::fromLatin1(kServerVariable), serverName());
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    // Listed before the start because the child may connect before the wait below resumes, and
    // onIntroduction() accepts listed windows only. Until `running` is set, windows() leaves it
    // out.
    m_windows.append({.id = id, .argument = argument, .process = process, .running = false});
    connect(process, &QProcess::finished, this, [this, id] { forget(id); });
    // A process that failed to start does not emit finished, so that case is forgotten here. Other
    // errors are left to finished.
    connect(process, &QProcess::errorOccurred, this, [this, id](QProcess::ProcessError failure) {
        if (failure == QProcess::FailedToStart)
            forget(id);
    });
    process->start();
    auto awaitable = qCoro(process);
    const bool started = co_await awaitable.waitForStarted();
    if (!self)
        throw ChannelError("window facility gone");
    if (!started) {
        const QString why = process ? process->errorString() : QStringLiteral("not started");
        // Does nothing if errorOccurred has already forgotten this id.
        forget(id);
        throw ChannelError(why.toStdString());
    }
    // Looked up by id again because the list may have changed during the wait.
    for (Window &window : m_windows) {
        if (window.id == id)
            window.running = true;
    }
    Q_EMIT windowsChanged();
    co_return id;
}

QList<WindowInfo> WindowFacility::windows() const
{
    QList<WindowInfo> out;
    for (const Window &window : m_windows) {
        if (window.running && window.process && window.process->state() != QProcess::NotRunning)
            out.append({window.id, window.argument});
    }
    return out;
}

void WindowFacility::closeWindow(const QString &id)
{
    // Only asks the process to end. The entry stays until finished leads to forget(), so a window
    // that ignores the request remains listed.
    for (const Window &window : m_windows) {
        if (window.id == id && window.process)
            window.process->terminate();
    }
}

QCoro::Task<Json> WindowFacility::invoke(QString windowId, QString channel, QString method, Json argument)
{
    // Reaches only channels the window itself has introduced as served; before that introduction,
    // or after its connection closed, the call throws.
    const auto found = m_served.find({windowId, channel});
    if (found == m_served.end() || !found->second || !found->second->isOpen())
        throw ChannelError(("channel not registered: " + channel).toStdString());
    QPointer<ChannelConnection> connection = found->second;
    Json answer = co_await connection->call(std::move(method), std::move(argument));
    co_return answer;
}

QList<MonitorInfo> WindowFacility::monitors() const
{
    QList<MonitorInfo> out;
    // Without a GUI application there are no screens to ask for, and the list stays empty.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return out;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QScreen *screen = screens.at(i);
        MonitorInfo monitor;
        // Unnamed screens are numbered from 1, so index 0 becomes "screen-1". primaryMonitorId()
        // builds its id by the same rule; change both together or the primary will not match an
        // entry.
        monitor.id = screen->name().isEmpty() ? QStringLiteral("screen-%1").arg(i + 1) : screen->name();
        monitor.size = screen->geometry().size();
        // trimmed() drops the joining space when only one of the two is known.
        if (!screen->model().isEmpty() || !screen->manufacturer().isEmpty())
            monitor.name = (screen->manufacturer() + u' ' + screen->model()).trimmed();
        // The available geometry leaves out areas the desktop reserves, such as panels, while
        // `size` above covers the whole screen.
        monitor.visiblePosition = screen->availableGeometry().topLeft();
        monitor.visibleSize = screen->availableGeometry().size();
        monitor.scaleFactor = screen->devicePixelRatio();
        out.append(monitor);
    }
    return out;
}

std::optional<QString> WindowFacility::primaryMonitorId() const
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return std::nullopt;
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary)
        return std::nullopt;
    const qsizetype index = QGuiApplication::screens().indexOf(const_cast<QScreen *>(primary));
    return primary->name().isEmpty() ? QStringLiteral("screen-%1").arg(index + 1) : primary->name();
}

QCoro::Task<bool> WindowFacility::focusOwnWindow()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        co_return false;
    // The window may be destroyed during the sleeps below, so it is held weakly and checked after
    // each one.
    QPointer<QWindow> own;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->type() == Qt::Window) {
            own = window;
            break;
        }
    }
    if (!own)
        co_return false;
    // X ignores a focus request stamped earlier than the last focus change,
    // and a program stamps it with the time of the last event it has read:
    // when another window took the focus after that, the request is lost and
    // the keyboard stays there. Each request also brings this program a fresh
    // time (it stamps the window's user time, whose notice comes back), so a
    // later request holds. The window must stay active a while before it
    // counts: the toolkit learns of a lost focus late (it waits briefly for a
    // focus-in to follow a focus-out), so it may still read active just after
    // the other window took the keyboard.
    for (int request = 1; request <= kFocusRequests; ++request) {
        own->requestActivate();
        // Counts one unbroken stretch of active checks: a loss after the window was active ends
        // this round, and the next request starts again from 0.
        qint64 held = 0;
        for (qint64 waited = 0; waited < kFocusRequestMs; waited += kFocusCheckMs) {
            co_await sleepFor(kFocusCheckMs);
            if (!own)
                co_return false;
            if (!own->isActive()) {
                // Not active yet means keep waiting; active and then lost means this request did
                // not hold, so the rest of its time is skipped.
                if (held > 0)
                    break;
                continue;
            }
            held += kFocusCheckMs;
            if (held >= kFocusHeldMs) {
                qCInfo(lcPlatform).noquote() << "windows: focus back, request" << request;
                co_return true;
            }
        }
    }
    qCWarning(lcPlatform).noquote() << "windows: focus not back after" << kFocusRequests << "requests";
    co_return false;
}

void WindowFacility::onConnection()
{
    while (m_server && m_server->hasPendingConnections()) {
        QLocalSocket *socket = m_server->nextPendingConnection();
        auto *connection = new ChannelConnection(socket, this);
        // The first frame says which window it is and which channel it carries.
        connect(connection, &ChannelConnection::frameReceived, this,
                [this, connection](const Json &frame) { onIntroduction(connection, frame); });
        connect(connection, &ChannelConnection::closed, connection, &QObject::deleteLater);
    }
}

void WindowFacility::onIntroduction(ChannelConnection *connection, const Json &frame)
{
    // Only the first frame is an introduction. This cuts the connections to the facility alone;
    // the one from closed to deleteLater has the connection itself as receiver and stays.
    connection->disconnect(this);
    const QString id = frame.is_object() ? text(frame, "window") : QString();
    const QString channel = frame.is_object() ? text(frame, "channel") : QString();
    const bool serves = frame.is_object() && frame.contains("serves") && frame["serves"].is_boolean() &&
                        frame["serves"].get<bool>();
    bool known = false;
    // The id must belong to a listed window whose process has not ended. `running` is not asked
    // for, since a child may connect before createWindow() has set it.
    for (const Window &window : m_windows)
        known =
            known || (window.id == id && window.process && window.process->state() != QProcess::NotRunning);
    if (!known || channel.isEmpty()) {
        qCWarning(lcPlatform) << "window channel: a connection of no window of this run closed";
        connection->close();
        return;
    }
    if (serves) {
        // A second connection for the same window and channel takes the place of the first in the
        // map.
        m_served[{id, channel}] = connection;
        return;
    }
    // The handler is looked up at each call, so a channel may be registered or replaced after the
    // window has connected.
    connection->setHandler([this, channel](QString method, Json argument) -> QCoro::Task<Json> {
        const auto handler = m_handlers.find(channel);
        if (handler == m_handlers.end())
            throw ChannelError(("channel not registered: " + channel).toStdString());
        // A copy, so that replacing the registered handler during the await does not destroy the
        // one still running.
        ChannelHandler serve = handler->second;
        Json answer = co_await serve(std::move(method), std::move(argument));
        co_return answer;
    });
}

void WindowFacility::forget(const QString &id)
{
    bool was = false;
    for (qsizetype i = 0; i < m_windows.size(); ++i) {
        if (m_windows.at(i).id != id)
            continue;
        was = m_windows.at(i).running;
        // Deferred because this may run inside a signal of the same process object.
        if (QProcess *process = m_windows.at(i).process)
            process->deleteLater();
        m_windows.removeAt(i);
        break;
    }
    for (auto it = m_served.begin(); it != m_served.end();) {
        if (it->first.first == id) {
            if (it->second)
                it->second->close();
            it = m_served.erase(it);
        } else {
            ++it;
        }
    }
    // A window that never got as far as running was not announced, so its end is not announced
    // either.
    if (was)
        Q_EMIT windowsChanged();
}

} // namespace velk::platform
