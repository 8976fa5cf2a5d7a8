/*
 * Connects to the owner's local server with one socket per channel and direction. open() connects
 * and introduces the connection; registerChannel() then gives it a handler for the owner's calls,
 * while invoke() keeps it in m_calling and uses it again until it closes.
 */
#include "platform/window_channel_client.h"

#include "platform/window_facility.h"

#include <QLocalSocket>

#include <qcoro/qcorolocalsocket.h>

namespace velk::platform {

using Json = nlohmann::ordered_json;

WindowChannelClient::WindowChannelClient(QString windowId, QObject *parent)
    : WindowChannelClient(std::move(windowId), qEnvironmentVariable(WindowFacility::kServerVariable), parent)
{}

WindowChannelClient::WindowChannelClient(QString windowId, QString serverName, QObject *parent)
    : QObject(parent)
    , m_windowId(std::move(windowId))
    , m_serverName(std::move(serverName))
{}

QCoro::Task<ChannelConnection *> WindowChannelClient::open(QString channel, bool serves)
{
    if (m_serverName.isEmpty())
        co_return nullptr;
    QPointer<WindowChannelClient> self(this);
    QPointer<QLocalSocket> socket = new QLocalSocket;
    const QString name = m_serverName;
    auto awaitable = qCoro(socket.get());
    const bool connected = co_await awaitable.connectToServer(name);
    // The client or the socket may have gone during the wait, so both are checked before use;
    // deleting a null pointer does nothing.
    if (!self || !socket || !connected) {
        delete socket.get();
        co_return nullptr;
    }
    auto *connection = new ChannelConnection(socket, this);
    // Must be the first frame sent: WindowFacility reads the first frame of a connection as its
    // introduction and drops one without a known window and a channel.
    Json introduction = Json::object();
    introduction["window"] = m_windowId.toStdString();
    introduction["channel"] = channel.toStdString();
    introduction["serves"] = serves;
    if (!connection->send(introduction)) {
        delete connection;
        co_return nullptr;
    }
    // Connected only after the introduction went out, so a failed open() reports through its null
    // result and does not emit ownerGone().
    connect(connection, &ChannelConnection::closed, this, [this, connection] {
        connection->deleteLater();
        Q_EMIT ownerGone();
    });
    co_return connection;
}

QCoro::Task<bool> WindowChannelClient::registerChannel(QString name, ChannelHandler handler)
{
    QPointer<WindowChannelClient> self(this);
    ChannelConnection *connection = co_await open(name, true);
    if (!self || !connection)
        co_return false;
    connection->setHandler(std::move(handler));
    m_serving[name] = connection;
    co_return true;
}

QCoro::Task<Json> WindowChannelClient::invoke(QString channel, QString method, Json argument)
{
    QPointer<WindowChannelClient> self(this);
    // The first call for a channel creates an empty entry here, which reads as not connected and
    // leads to open().
    QPointer<ChannelConnection> connection = m_calling[channel];
    if (!connection || !connection->isOpen()) {
        ChannelConnection *opened = co_await open(channel, false);
        if (!self || !opened)
            throw ChannelError("the owner window cannot be reached");
        m_calling[channel] = opened;
        connection = opened;
    }
    Json answer = co_await connection->call(std::move(method), std::move(argument));
    co_return answer;
}

} // namespace velk::platform
