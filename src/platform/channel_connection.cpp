/*
 * Exchanges JSON calls and answers over a local socket, each frame led by its length. Incoming
 * bytes gather in m_buffer until readFrames can cut out a whole frame; onFrame gives it to the
 * oldest waiting call, else to the handler's queue, else to frameReceived. Frames carry no id, so
 * the order of m_pending alone pairs answers with calls. When the connection ends, calls still
 * waiting fail with an error, so their coroutines resume.
 */
#include "platform/channel_connection.h"

#include "platform/checked_json.h"
#include "platform/platform_log.h"

#include <QLocalSocket>
#include <QtEndian>

#include "platform/signal_awaiter.h"

namespace velk::platform {

using Json = nlohmann::ordered_json;

// One call waiting for its answer; done() fires once the answer or the end
// of the connection is known.
class ChannelAnswer : public QObject
{
    Q_OBJECT
public:
    Json result;
    QString error;
    bool finished = false;

    void finish()
    {
        finished = true;
        Q_EMIT done();
    }

Q_SIGNALS:
    void done();
};

ChannelConnection::ChannelConnection(QLocalSocket *socket, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
{
    socket->setParent(this);
    connect(socket, &QLocalSocket::readyRead, this, &ChannelConnection::readFrames);
    connect(socket, &QLocalSocket::disconnected, this, &ChannelConnection::onDisconnected);
    // A failed connect raises no disconnected signal, so an error that leaves the socket
    // unconnected counts as the end too.
    connect(socket, &QLocalSocket::errorOccurred, this, [this](QLocalSocket::LocalSocketError) {
        if (m_socket && m_socket->state() == QLocalSocket::UnconnectedState)
            onDisconnected();
    });
    // Bytes that came before the connects above raise no new readyRead. The read is queued so the
    // creator can first set a handler or connect to frameReceived.
    if (socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &ChannelConnection::readFrames, Qt::QueuedConnection);
}

ChannelConnection::~ChannelConnection()
{
    failPending(QStringLiteral("channel closed"));
}

void ChannelConnection::setHandler(ChannelHandler handler)
{
    m_handler = std::move(handler);
}

bool ChannelConnection::isOpen() const
{
    return m_socket && m_socket->state() == QLocalSocket::ConnectedState && !m_closedAnnounced;
}

QByteArray ChannelConnection::encode(const Json &frame)
{
    // Invalid UTF-8 is replaced, since a strict dump would throw.
    const std::string text = frame.dump(-1, ' ', false, Json::error_handler_t::replace);
    QByteArray bytes(4, Qt::Uninitialized);
    // The length counts the text alone: {"result":1} is 12 bytes, so the prefix is 00 00 00 0C and
    // the frame 16 bytes.
    qToBigEndian<quint32>(quint32(text.size()), bytes.data());
    bytes.append(text.data(), qsizetype(text.size()));
    return bytes;
}

bool ChannelConnection::send(const Json &frame)
{
    if (!isOpen())
        return false;
    const QByteArray bytes = encode(frame);
    if (bytes.size() - 4 > kMaxFrameBytes)
        return false;
    return m_socket->write(bytes) == bytes.size();
}

QCoro::Task<Json> ChannelConnection::call(QString method, Json argument)
{
    Json frame = Json::object();
    frame["method"] = method.toStdString();
    frame["argument"] = std::move(argument);
    if (!send(frame))
        throw ChannelError("channel not open");
    auto pending = std::make_shared<ChannelAnswer>();
    m_pending.push_back(pending);
    if (!pending->finished)
        co_await platform::nextSignal(pending.get(), &ChannelAnswer::done);
    if (!pending->error.isEmpty())
        throw ChannelError(pending->error.toStdString());
    co_return pending->result;
}

void ChannelConnection::close()
{
    if (m_socket)
        m_socket->disconnectFromServer();
    // The socket may stay open a while to write unsent bytes, so the end is announced here at
    // once; a later disconnected signal finds m_closedAnnounced set and does nothing.
    onDisconnected();
}

void ChannelConnection::readFrames()
{
    QPointer<ChannelConnection> self(this);
    // Handling a frame can run code that deletes this connection, hence the check of self each
    // round. A partial frame stays in m_buffer for the next readyRead.
    while (self && m_socket) {
        m_buffer.append(m_socket->readAll());
        if (m_buffer.size() < 4)
            return;
        const quint32 length = qFromBigEndian<quint32>(m_buffer.constData());
        // Checked before waiting for the body, so the buffer does not fill towards an oversized
        // length; it also keeps 4 + length from wrapping.
        if (length > quint32(kMaxFrameBytes)) {
            qCWarning(lcPlatform) << "window channel: frame of" << length << "bytes refused";
            m_buffer.clear();
            close();
            return;
        }
        if (m_buffer.size() < qsizetype(4 + length))
            return;
        const QByteArray body = m_buffer.mid(4, length);
        m_buffer.remove(0, 4 + length);
        std::optional<Json> frame = tryParseJson(body);
        if (!frame) {
            // Not JSON: dropped, or answered as a failure when a call waits.
            if (!m_pending.empty())
                takeAnswer(Json());
            continue;
        }
        onFrame(std::move(*frame));
    }
}

void ChannelConnection::onFrame(Json frame)
{
    if (!m_pending.empty()) {
        takeAnswer(frame);
        return;
    }
    if (!m_handler) {
        Q_EMIT frameReceived(frame);
        return;
    }
    // Only a call with its method named as text is served.
    const auto method = frame.is_object() ? frame.find("method") : frame.end();
    if (!frame.is_object() || method == frame.end() || !method->is_string())
        return;
    m_calls.push_back(std::move(frame));
    // A running serveQueue picks up the new frame itself; a second loop would serve calls side by
    // side.
    if (!m_serving)
        serveQueue();
}

void ChannelConnection::takeAnswer(const Json &frame)
{
    std::shared_ptr<ChannelAnswer> pending = m_pending.front();
    // Taken off before finish(), whose listeners may start another call and append to this queue.
    m_pending.pop_front();
    if (frame.is_object() && frame.contains("result"))
        pending->result = frame["result"];
    else if (frame.is_object() && frame.contains("error") && frame["error"].is_string())
        pending->error = QString::fromStdString(frame["error"].get<std::string>());
    else
        pending->error = QStringLiteral("unreadable answer");
    pending->finish();
}

QCoro::Task<> ChannelConnection::serveQueue()
{
    QPointer<ChannelConnection> self(this);
    m_serving = true;
    while (self && !m_calls.empty()) {
        Json frame = std::move(m_calls.front());
        m_calls.pop_front();
        const QString method = QString::fromStdString(frame["method"].get<std::string>());
        Json argument = frame.contains("argument") ? frame["argument"] : Json();
        Json answer = Json::object();
        // The copy keeps the callable and its captures alive through the wait, even if setHandler
        // replaces it or the connection is deleted.
        ChannelHandler handler = m_handler;
        try {
            Json result = co_await handler(method, std::move(argument));
            answer["result"] = std::move(result);
        } catch (const std::exception &error) {
            answer["error"] = std::string(error.what());
        }
        // The connection may have been deleted during the wait. If it is merely closed, send drops
        // the answer.
        if (!self)
            co_return;
        send(answer);
    }
    if (self)
        m_serving = false;
}

void ChannelConnection::failPending(const QString &why)
{
    while (!m_pending.empty()) {
        std::shared_ptr<ChannelAnswer> pending = m_pending.front();
        m_pending.pop_front();
        pending->error = why;
        pending->finish();
    }
}

void ChannelConnection::onDisconnected()
{
    if (m_closedAnnounced)
        return;
    // Set before anyone is notified: code run by failPending may call close() again, and closed()
    // must go out once.
    m_closedAnnounced = true;
    m_calls.clear();
    failPending(QStringLiteral("channel closed"));
    Q_EMIT closed();
}

} // namespace velk::platform

#include "channel_connection.moc"
