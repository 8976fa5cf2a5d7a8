/*
 * Finds printers by trying to connect to a port on each neighbouring address of the local network.
 * The machine's own private addresses give the networks to search, candidates() lists the hosts in
 * them, and scan() probes those in batches. The address source and the probe are held as
 * callables, and both steps go through them alone.
 */
#include "printing/printer_discovery.h"

#include "printing/socket_watch.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QTcpSocket>

#include "platform/signal_awaiter.h"

#include <vector>

namespace velk::printing {

namespace {

QStringList interfaceAddresses()
{
    QStringList out;
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (!address.isLoopback() && address.protocol() == QAbstractSocket::IPv4Protocol)
            out.append(address.toString());
    }
    return out;
}

} // namespace

PrinterDiscovery::PrinterDiscovery()
    : m_addresses(interfaceAddresses)
    , m_probe(isOpen)
{}

bool PrinterDiscovery::isPrivate(const QString &address)
{
    const QStringList parts = address.split(u'.');
    if (parts.size() != 4)
        return false;
    int value[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        value[i] = parts[i].toInt(&ok);
        if (!ok)
            return false;
    }
    return value[0] == 10 || (value[0] == 192 && value[1] == 168) ||
           (value[0] == 172 && value[1] >= 16 && value[1] <= 31);
}

QStringList PrinterDiscovery::candidates() const
{
    QStringList own;
    QStringList networks;
    for (const QString &address : m_addresses()) {
        if (QHostAddress(address).isLoopback() || !isPrivate(address))
            continue;
        own.append(address);
        const QString network = address.left(address.lastIndexOf(u'.'));
        if (!networks.contains(network))
            networks.append(network);
    }
    QStringList out;
    for (const QString &network : networks) {
        for (int host = 1; host <= 254; ++host) {
            const QString candidate = network + u'.' + QString::number(host);
            if (!own.contains(candidate))
                out.append(candidate);
        }
    }
    return out;
}

QCoro::Task<QStringList> PrinterDiscovery::scan(int port) const
{
    const QStringList all = candidates();
    // The copy lives in the coroutine, so later batches do not read the member after a suspension.
    const Probe probe = m_probe;
    QStringList found;
    for (qsizetype start = 0; start < all.size(); start += kBatch) {
        // Every probe of a batch starts before any is awaited.
        const QStringList batch = all.mid(start, kBatch);
        std::vector<QCoro::Task<bool>> running;
        running.reserve(size_t(batch.size()));
        for (const QString &host : batch)
            running.push_back(probe(host, port));
        // Awaited in starting order, so results keep the order of the candidates whichever host
        // answers first. The next batch starts once this one is finished.
        for (size_t i = 0; i < running.size(); ++i) {
            if (co_await std::move(running[i]))
                found.append(batch[qsizetype(i)]);
        }
    }
    co_return found;
}

// The host is taken by value because the coroutine outlives the call expression; a reference could
// dangle after the first suspension.
QCoro::Task<bool> PrinterDiscovery::isOpen(QString host, int port)
{
    QTcpSocket socket;
    SocketWatch watch(&socket);
    watch.startTimer(kProbeTimeoutMs);
    socket.connectToHost(host, quint16(port));
    // A signal only says that something changed, so the state is tested again each time. The wait
    // ends on a connection, a failure or the timeout.
    while (socket.state() != QAbstractSocket::ConnectedState && watch.failure.isEmpty() && !watch.timedOut)
        co_await platform::nextSignal(&watch, &SocketWatch::changed);
    // Read before abort(), which puts the socket back to unconnected.
    const bool open = socket.state() == QAbstractSocket::ConnectedState;
    socket.abort();
    co_return open;
}

} // namespace velk::printing
