#pragma once

#include "platform/namespaces.h"
#include "platform/spooler.h"

namespace velk::platform {

// The spooler over CUPS. Each call opens its own connection on a pool
// worker, so nothing of libcups' per-thread state is shared between calls.
class CupsSpooler final : public Spooler
{
public:
    // `server`: a host name or a local socket path; empty for the system's
    // default (CUPS_SERVER, client.conf, the local scheduler).
    explicit CupsSpooler(QString server = {});

    QCoro::Task<QStringList> list() override;
    QCoro::Task<SpoolResult> write(QString printer, QByteArray bytes) override;
    QCoro::Task<SpoolResult> writeDocument(QString printer, QString title, QByteArray document,
                                           QByteArray mimeType) override;

    // The same work, on the calling thread.
    QStringList listNow() const;
    SpoolResult writeNow(const QString &printer, const QByteArray &bytes) const;
    SpoolResult writeNow(const QString &printer, const QString &title, const QByteArray &bytes,
                         const QByteArray &format) const;

private:
    QString m_server;
};

} // namespace velk::platform
