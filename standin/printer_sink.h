#pragma once

#include "printer_paper.h"

#include "platform/clock.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>

class QTcpServer;
class QTcpSocket;

namespace standin {

// A network receipt printer on a TCP port: records each connection's bytes
// as one job, readable as paper. It can also refuse connections, leave them
// hanging in the handshake, drop one after some bytes, stop reading, or read
// slowly on the clock.
class PrinterSink : public QObject
{
    Q_OBJECT
public:
    enum class Mode {
        Accept,
        Refuse,        // nothing listens on the port
        AcceptNothing, // the accept queue is full: a connect never completes
        DropAfter,     // a connection is cut once dropAfter bytes are read, the rest left unread
        Stall,         // connections are kept and not read: the buffers fill and the sender's writes stop
        Trickle,       // connections are read a chunk at a time on the clock (setTrickle)
    };

    // Listens at once on `address` (loopback by default), port 0 picks one.
    explicit PrinterSink(const QHostAddress &address = QHostAddress::LocalHost, quint16 port = 0,
                         QObject *parent = nullptr);
    ~PrinterSink() override;

    QHostAddress address() const { return m_address; }
    quint16 port() const { return m_port; }
    bool isListening() const;

    // Stall, Trickle and Accept apply to open connections too: a printer can
    // stop reading halfway through a job, or catch up on what it left.
    void setMode(Mode mode, qint64 dropAfter = 0);
    // Trickle: every `everyMs` on the clock each connection reads what it
    // holds, at most `chunk` bytes; the rest waits in the system's buffers.
    void setTrickle(qint64 chunk, qint64 everyMs);
    Mode mode() const { return m_mode; }
    // With AcceptNothing: true once the queue is full, so a new connect hangs.
    bool isSaturated() const;

    // Connections accepted so far; jobs are those the peer has closed.
    int connectionCount() const { return m_connections; }
    // The most connections that were open at one time.
    int mostOpenAtOnce() const { return m_mostOpen; }
    QList<QByteArray> jobs() const { return m_jobs; }
    QByteArray lastJob() const { return m_jobs.isEmpty() ? QByteArray() : m_jobs.last(); }
    PrinterPaper paper(qsizetype job = -1) const;
    void clear();

Q_SIGNALS:
    void jobReceived();

private:
    void listenAgain(int backlog);
    void onConnection();
    // Reading as the mode says, for a connection new or open.
    void pace(QTcpSocket *socket);
    void take(QTcpSocket *socket);
    void finish(QTcpSocket *socket);

    QHostAddress m_address;
    quint16 m_port = 0;
    QTcpServer *m_server = nullptr;
    Mode m_mode = Mode::Accept;
    qint64 m_dropAfter = 0;
    qint64 m_chunk = 0;
    velk::platform::ClockTimer *m_trickle = nullptr;
    int m_connections = 0;
    int m_mostOpen = 0;
    // The bytes of each connection still open, a job once it closes.
    QHash<QTcpSocket *, QByteArray> m_open;
    QList<QByteArray> m_jobs;
    QList<QPointer<QTcpSocket>> m_fillers;
};

} // namespace standin
