#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>

#include "platform/namespaces.h"

namespace velk::printing {

// Finds network receipt printers: every address of the device's own private
// /24 networks is tried on the printer port, and those that accept a TCP
// connection are offered. It knows nothing of printers beyond the open port.
class PrinterDiscovery
{
public:
    static constexpr int kBatch = 64;
    static constexpr qint64 kProbeTimeoutMs = 400;

    // The device's addresses as text (IPv6 and loopback among them are
    // skipped); by default those of every network interface.
    using AddressList = std::function<QStringList()>;
    // One probe: true when a connection to host:port opened.
    using Probe = std::function<QCoro::Task<bool>(QString host, int port)>;

    PrinterDiscovery();
    void setAddressList(AddressList addresses) { m_addresses = std::move(addresses); }
    void setProbe(Probe probe) { m_probe = std::move(probe); }

    // The addresses that accepted a connection on `port`, in candidate order;
    // empty at once when the device has no private network.
    QCoro::Task<QStringList> scan(int port) const;
    // Hosts 1 to 254 of each own /24 network in the order first seen, the
    // device's own addresses left out.
    QStringList candidates() const;

    // Four dot-separated integers in 10/8, 172.16/12 or 192.168/16.
    static bool isPrivate(const QString &address);
    // Connects within kProbeTimeoutMs on the clock and closes at once.
    static QCoro::Task<bool> isOpen(QString host, int port);

private:
    AddressList m_addresses;
    Probe m_probe;
};

} // namespace velk::printing
