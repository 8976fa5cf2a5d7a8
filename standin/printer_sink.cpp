#include "printer_sink.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace standin {

namespace {

// The receive buffer of a printer that reads slowly or not at all, fixed
// near a real printer's: the system's own would grow with each read and
// take in much of a job the printer has not read yet.
constexpr int kSmallWindow = 64 * 1024;

} // namespace

PrinterSink::PrinterSink(const QHostAddress &address, quint16 port, QObject *parent)
    : QObject(parent)
    , m_address(address)
    , m_port(port)
{
    listenAgain(50);
}

PrinterSink::~PrinterSink()
{
    for (const QPointer<QTcpSocket> &filler : m_fillers)
        delete filler.data();
}

bool PrinterSink::isListening() const
{
    return m_server && m_server->isListening();
}

void PrinterSink::listenAgain(int backlog)
{
    delete m_server;
    m_server = new QTcpServer(this);
    m_server->setListenBacklogSize(backlog);
    if (m_server->listen(m_address, m_port))
        m_port = m_server->serverPort();
    connect(m_server, &QTcpServer::newConnection, this, &PrinterSink::onConnection);
}

void PrinterSink::setMode(Mode mode, qint64 dropAfter)
{
    for (const QPointer<QTcpSocket> &filler : std::as_const(m_fillers))
        delete filler.data();
    m_fillers.clear();
    m_mode = mode;
    m_dropAfter = dropAfter;
    if (mode != Mode::Trickle && m_trickle)
        m_trickle->stop();
    for (QTcpSocket *socket : m_open.keys())
        pace(socket);
    switch (mode) {
    case Mode::Refuse:
        delete m_server;
        m_server = nullptr;
        break;
    case Mode::AcceptNothing:
        // A backlog of 0 holds one connection the server never takes; the
        // fillers take that place, and the kernel drops every later SYN.
        listenAgain(0);
        m_server->pauseAccepting();
        for (int i = 0; i < 2; ++i) {
            auto *filler = new QTcpSocket;
            filler->connectToHost(m_address, m_port);
            m_fillers.append(filler);
        }
        break;
    case Mode::Accept:
    case Mode::DropAfter:
    case Mode::Stall:
    case Mode::Trickle:
        listenAgain(50);
        break;
    }
}

void PrinterSink::setTrickle(qint64 chunk, qint64 everyMs)
{
    m_chunk = qMax<qint64>(chunk, 1);
    if (!m_trickle) {
        m_trickle = new velk::platform::ClockTimer(this);
        connect(m_trickle, &velk::platform::ClockTimer::timeout, this, [this] {
            for (QTcpSocket *socket : m_open.keys())
                take(socket);
        });
    }
    setMode(Mode::Trickle);
    m_trickle->start(everyMs);
}

bool PrinterSink::isSaturated() const
{
    for (const QPointer<QTcpSocket> &filler : m_fillers) {
        if (filler && filler->state() == QAbstractSocket::ConnectedState)
            return true;
    }
    return false;
}

void PrinterSink::onConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        ++m_connections;
        socket->setParent(this);
        m_open.insert(socket, QByteArray());
        m_mostOpen = qMax(m_mostOpen, int(m_open.size()));
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            if (m_mode != Mode::Stall && m_mode != Mode::Trickle)
                take(socket);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { finish(socket); });
        pace(socket);
    }
}

void PrinterSink::pace(QTcpSocket *socket)
{
    switch (m_mode) {
    case Mode::Stall:
        // The socket holds a byte at most; the rest stays with the system,
        // whose buffers fill until the sender can write no more.
        socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kSmallWindow);
        socket->setReadBufferSize(1);
        break;
    case Mode::Trickle:
        socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kSmallWindow);
        socket->setReadBufferSize(m_chunk);
        break;
    case Mode::DropAfter:
        // The printer reads its bytes and not one more: what follows stays
        // unread with the system when it goes.
        socket->setReadBufferSize(qMax<qint64>(m_dropAfter, 1));
        take(socket);
        break;
    case Mode::Accept:
    case Mode::Refuse:
    case Mode::AcceptNothing:
        socket->setReadBufferSize(0);
        take(socket);
        break;
    }
}

void PrinterSink::take(QTcpSocket *socket)
{
    const auto open = m_open.find(socket);
    if (open == m_open.end())
        return;
    QByteArray &job = *open;
    if (m_mode != Mode::DropAfter) {
        job += socket->readAll();
        return;
    }
    job += socket->read(qMax<qint64>(m_dropAfter - job.size(), 0));
    if (job.size() >= m_dropAfter) {
        job.truncate(m_dropAfter);
        // Unread bytes left behind make the close a reset the sender sees.
        socket->abort();
        finish(socket);
    }
}

void PrinterSink::finish(QTcpSocket *socket)
{
    const auto open = m_open.find(socket);
    if (open == m_open.end())
        return;
    QByteArray job = std::move(*open);
    m_open.erase(open);
    if (socket->isOpen())
        job += socket->readAll();
    m_jobs.append(job);
    socket->deleteLater();
    Q_EMIT jobReceived();
}

PrinterPaper PrinterSink::paper(qsizetype job) const
{
    if (m_jobs.isEmpty())
        return {};
    return PrinterPaper::decode(job < 0 ? m_jobs.last() : m_jobs.value(job));
}

void PrinterSink::clear()
{
    m_jobs.clear();
    m_connections = 0;
    m_mostOpen = 0;
}

} // namespace standin
