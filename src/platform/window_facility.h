#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include <map>
#include <optional>
#include <utility>

#include "platform/channel_connection.h"
#include "platform/monitor_info.h"
#include "platform/namespaces.h"
#include "platform/window_info.h"

class QLocalServer;
class QProcess;

namespace velk::platform {

// Further top-level windows of the program, each a process of its own: a
// window is the program started again with the arguments "multi_window", the
// window's id and the window's argument, and it runs until it ends or is
// closed. The windows talk to this one over named channels carried by one
// owner-only local socket server, whose name (random, new for every run)
// reaches each window in its environment. A channel is served by one side and
// called by the other; every call may fail.
//
// The windows' output joins this process's own, so their diagnostic lines
// show in the same log.
class WindowFacility : public QObject
{
    Q_OBJECT
public:
    // The environment variable that carries the server's name to a window.
    static constexpr const char *kServerVariable = "VELK_WINDOW_CHANNELS";
    // Taking the keyboard back: this many requests at most, each given this
    // long (checked every kFocusCheckMs) to make the window active and keep
    // it so for kFocusHeldMs.
    static constexpr int kFocusRequests = 6;
    static constexpr qint64 kFocusRequestMs = 1500;
    static constexpr qint64 kFocusHeldMs = 500;
    static constexpr qint64 kFocusCheckMs = 50;

    explicit WindowFacility(QObject *parent = nullptr);
    // The windows this run started end with it.
    ~WindowFacility() override;

    // The program a window runs: this one unless set (a test starts a helper).
    void setProgram(QString program) { m_program = std::move(program); }
    QString program() const;

    // Starts the channel server; at once when it runs. False with the reason.
    bool prepare(QString *error = nullptr);
    bool isPrepared() const;
    QString serverName() const;

    // Serves a channel of this window: each call a window makes on it goes
    // to the handler. A call on a channel nobody registered fails.
    void registerChannel(const QString &name, ChannelHandler handler);

    // Starts a window with the argument; its id, or ChannelError when the
    // program does not start. The window is shown by its own program.
    QCoro::Task<QString> createWindow(QString argument);
    // The windows this run started that still run, in the order started.
    QList<WindowInfo> windows() const;
    // Ends a window; an unknown id is ignored.
    void closeWindow(const QString &id);
    // Calls a channel that a window serves; ChannelError when the window is
    // gone, has not registered the channel or answers with a failure.
    QCoro::Task<nlohmann::ordered_json> invoke(QString windowId, QString channel, QString method,
                                               nlohmann::ordered_json argument = {});

    // The monitors and the primary one's id, as the system reports them.
    QList<MonitorInfo> monitors() const;
    std::optional<QString> primaryMonitorId() const;
    // Gives the keyboard back to this program's own main window; true once
    // that window is the active one, false when it is not after a bounded
    // number of requests.
    QCoro::Task<bool> focusOwnWindow();

Q_SIGNALS:
    // A window started or ended.
    void windowsChanged();

private:
    struct Window
    {
        QString id;
        QString argument;
        QPointer<QProcess> process;
        bool running = false;
    };

    void onConnection();
    void onIntroduction(ChannelConnection *connection, const nlohmann::ordered_json &frame);
    void forget(const QString &id);

    QString m_program;
    QPointer<QLocalServer> m_server;
    int m_nextId = 1;
    std::map<QString, ChannelHandler> m_handlers;
    QList<Window> m_windows;                                                     // in the order started
    std::map<std::pair<QString, QString>, QPointer<ChannelConnection>> m_served; // (window, channel)
};

} // namespace velk::platform
