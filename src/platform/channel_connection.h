#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/namespaces.h"

class QLocalSocket;

namespace velk::platform {

class ChannelAnswer;

// A call over a window channel that got no answer: the other window is gone,
// has not registered the channel yet, or its handler failed.
class ChannelError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What serves a channel: the method and its argument in, the answer out (null
// for none). A throw answers with an error.
using ChannelHandler =
    std::function<QCoro::Task<nlohmann::ordered_json>(QString method, nlohmann::ordered_json argument)>;

// One end of a local socket between two windows of the program, carrying
// length-prefixed JSON frames: a call {method, argument} and its answer
// {result} or {error}. The serving end takes calls one at a time, in the
// order they came, so a window applies what it is sent in the order it was
// sent. The calling end matches answers to calls in order.
class ChannelConnection : public QObject
{
    Q_OBJECT
public:
    // A frame longer than this closes the connection: nothing a window sends
    // comes near it, and the other end is trusted with no length it gives.
    static constexpr qint64 kMaxFrameBytes = 4 * 1024 * 1024;

    // Takes the socket over (it becomes a child of this).
    explicit ChannelConnection(QLocalSocket *socket, QObject *parent = nullptr);
    ~ChannelConnection() override;

    // From now on frames are calls served by the handler. Until a handler or
    // a call, each frame is handed out as frameReceived (the introduction).
    void setHandler(ChannelHandler handler);
    bool isOpen() const;
    // One frame out; false when the connection is closed or the frame is too long.
    bool send(const nlohmann::ordered_json &frame);
    // Calls the other end and waits for its answer; ChannelError when none comes.
    QCoro::Task<nlohmann::ordered_json> call(QString method, nlohmann::ordered_json argument);
    void close();

    // The frame's bytes with their length in front.
    static QByteArray encode(const nlohmann::ordered_json &frame);

Q_SIGNALS:
    void frameReceived(const nlohmann::ordered_json &frame);
    void closed();

private:
    void readFrames();
    void onFrame(nlohmann::ordered_json frame);
    void takeAnswer(const nlohmann::ordered_json &frame);
    QCoro::Task<> serveQueue();
    void failPending(const QString &why);
    void onDisconnected();

    QPointer<QLocalSocket> m_socket;
    QByteArray m_buffer;
    ChannelHandler m_handler;
    bool m_serving = false;
    bool m_closedAnnounced = false;
    std::deque<nlohmann::ordered_json> m_calls;
    std::deque<std::shared_ptr<ChannelAnswer>> m_pending;
};

} // namespace velk::platform
