#pragma once

#include "platform/clock.h"
#include "platform/namespaces.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QTcpSocket;

namespace velk::sync {

class LanTcpServer;

// Watches one connection of the main till for LanTcpServer: frames each
// request by its head and announced length as the bytes arrive (without
// taking them from the server), keeps the head and body limits and the
// step time-outs, and gives back its share of the server's counts when the
// connection goes.
class LanConnectionGuard : public QObject
{
    Q_OBJECT
public:
    LanConnectionGuard(LanTcpServer &server, QTcpSocket *socket, QString peer, bool vouched);
    ~LanConnectionGuard() override;

    // The request's head or body is still coming (no request is being
    // answered on this connection).
    bool bringingRequest() const;
    // The peer's address made a signed request lately (when it connected).
    bool vouched() const { return m_vouched; }
    // Closes the connection to make room for a new one and gives back its
    // place in the server's counts at once.
    void evict();

private:
    // Working: the till makes its answer, without a limit. Sending: the
    // answer waits for the peer to take it, a step at most without a byte
    // taken.
    enum class Step { Head, Body, Working, Sending };

    void arrived();
    void written();
    void timedOut();
    // The head is whole: its limits, the body's share of the budget.
    bool headRead(const QByteArray &head);
    void bodyDone();
    void refuse(const QByteArray &statusLine);
    // Closes the connection without a word.
    void cutOff();
    void release();
    void giveBackPlace();

    LanTcpServer &m_server;
    QTcpSocket *m_socket;
    QString m_peer;
    bool m_vouched;
    platform::ClockTimer m_timer;
    Step m_step = Step::Head;
    QByteArray m_head;
    qint64 m_bodyLeft = 0;
    qint64 m_reserved = 0;
    bool m_refused = false;
    bool m_counted = true; // holds its place in the server's counts
};

} // namespace velk::sync
