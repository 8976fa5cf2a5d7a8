#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include <map>

#include "platform/channel_connection.h"
#include "platform/namespaces.h"

namespace velk::platform {

// A window's end of the channels to the window that started it (see
// WindowFacility): it serves channels for that window and calls the ones that
// window serves. Every call may fail.
class WindowChannelClient : public QObject
{
    Q_OBJECT
public:
    // The window's id from its arguments; the server's name from the
    // environment unless given.
    explicit WindowChannelClient(QString windowId, QObject *parent = nullptr);
    WindowChannelClient(QString windowId, QString serverName, QObject *parent = nullptr);

    // Whether a window started this one (the server's name is known).
    bool hasOwner() const { return !m_serverName.isEmpty(); }

    // Serves the channel for the owner; false when the owner cannot be reached.
    QCoro::Task<bool> registerChannel(QString name, ChannelHandler handler);
    // Calls a channel the owner serves; ChannelError when it answers with a
    // failure or cannot be reached.
    QCoro::Task<nlohmann::ordered_json> invoke(QString channel, QString method,
                                               nlohmann::ordered_json argument = {});

Q_SIGNALS:
    // A connection to the owner closed from its side: the owner is gone.
    void ownerGone();

private:
    QCoro::Task<ChannelConnection *> open(QString channel, bool serves);

    QString m_windowId;
    QString m_serverName;
    std::map<QString, QPointer<ChannelConnection>> m_calling;
    std::map<QString, QPointer<ChannelConnection>> m_serving;
};

} // namespace velk::platform
