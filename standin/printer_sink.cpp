#include "printer_sink.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace standin {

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
        listenAgain(50);
        break;
    }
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
        socket->setProperty("job", QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            QByteArray job = socket->property("job").toByteArray() + socket->readAll();
            if (m_mode == Mode::DropAfter && job.size() >= m_dropAfter) {
                job.truncate(m_dropAfter);
                socket->setProperty("job", job);
                // Unread bytes left behind make the close a reset the sender sees.
                socket->abort();
                finish(socket);
                return;
            }
            socket->setProperty("job", job);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { finish(socket); });
    }
}

void PrinterSink::finish(QTcpSocket *socket)
{
    if (socket->property("finished").toBool())
        return;
    socket->setProperty("finished", true);
    QByteArray job = socket->property("job").toByteArray();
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
}

} // namespace standin
