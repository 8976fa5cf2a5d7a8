#include "platform/cups_spooler.h"

#include "platform/platform_log.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <cups/cups.h>

#include <cstdlib>
#include <memory>

namespace velk::platform {

namespace {

constexpr int kConnectTimeoutMs = 5000;

struct HttpClose
{
    void operator()(http_t *http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

// A connection of this call alone; none when the scheduler cannot be reached.
Connection connectTo(const QString &server)
{
    const QByteArray host = server.isEmpty() ? QByteArray(cupsServer()) : server.toUtf8();
    return Connection(httpConnect2(host.constData(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                   kConnectTimeoutMs, nullptr));
}

bool isStopped(cups_dest_t *dest)
{
    const char *state = cupsGetOption("printer-state", dest->num_options, dest->options);
    return state && std::atoi(state) == IPP_PSTATE_STOPPED;
}

bool isStopped(http_t *http, const QByteArray &name)
{
    cups_dest_t *dest = cupsGetNamedDest(http, name.constData(), nullptr);
    if (!dest)
        return false;
    const bool stopped = isStopped(dest);
    cupsFreeDests(1, dest);
    return stopped;
}

} // namespace

CupsSpooler::CupsSpooler(QString server)
    : m_server(std::move(server))
{}

// The futures are named: g++ 12 destroys a temporary holding captures
// twice when it sits inside a co_await expression.
QCoro::Task<QStringList> CupsSpooler::list()
{
    QFuture<QStringList> listing =
        QtConcurrent::run([server = m_server] { return CupsSpooler(server).listNow(); });
    co_return co_await listing;
}

QCoro::Task<SpoolResult> CupsSpooler::write(QString printer, QByteArray bytes)
{
    QFuture<SpoolResult> job = QtConcurrent::run(
        [server = m_server, printer, bytes] { return CupsSpooler(server).writeNow(printer, bytes); });
    co_return co_await job;
}

QStringList CupsSpooler::listNow() const
{
    const Connection http = connectTo(m_server);
    if (!http)
        return {};
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(http.get(), &dests);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        // An instance ("name/copy") is a set of options, not another printer.
        if (!dests[i].instance)
            names.append(QString::fromUtf8(dests[i].name));
    }
    cupsFreeDests(count, dests);
    return names;
}

QCoro::Task<SpoolResult> CupsSpooler::writeDocument(QString printer, QString title, QByteArray document,
                                                    QByteArray mimeType)
{
    QFuture<SpoolResult> job = QtConcurrent::run([server = m_server, printer, title, document, mimeType] {
        return CupsSpooler(server).writeNow(printer, title, document, mimeType);
    });
    co_return co_await job;
}

SpoolResult CupsSpooler::writeNow(const QString &printer, const QByteArray &bytes) const
{
    return writeNow(printer, QStringLiteral("Velk"), bytes, CUPS_FORMAT_RAW);
}

SpoolResult CupsSpooler::writeNow(const QString &printer, const QString &title, const QByteArray &bytes,
                                  const QByteArray &format) const
{
    const Connection http = connectTo(m_server);
    if (!http)
        return SpoolResult::NotFound;
    const QByteArray name = printer.toUtf8();
    cups_dest_t *dest = cupsGetNamedDest(http.get(), name.constData(), nullptr);
    if (!dest)
        return SpoolResult::NotFound;
    const bool paused = isStopped(dest);
    cupsFreeDests(1, dest);
    // A stopped queue takes the job and holds it: the spooler would call it
    // done while nothing prints, and it might print long after the sale.
    if (paused)
        return SpoolResult::Paused;

    const QByteArray jobTitle = title.toUtf8();
    const int job = cupsCreateJob(http.get(), name.constData(), jobTitle.constData(), 0, nullptr);
    if (job <= 0) {
        qCInfo(lcPlatform) << "spooler refused a job:" << cupsLastErrorString();
        return SpoolResult::Refused;
    }
    bool written = cupsStartDocument(http.get(), name.constData(), job, jobTitle.constData(),
                                     format.constData(), 1) == HTTP_STATUS_CONTINUE;
    if (written && !bytes.isEmpty())
        written =
            cupsWriteRequestData(http.get(), bytes.constData(), size_t(bytes.size())) == HTTP_STATUS_CONTINUE;
    // Finishing also ends a document cut short, so the scheduler is not left
    // waiting for the rest of it.
    const bool finished = cupsFinishDocument(http.get(), name.constData()) == IPP_STATUS_OK;
    if (written && finished) {
        // The queue may have stopped while the job was on its way: it would
        // wait there, so it goes rather than printing late.
        if (!isStopped(http.get(), name))
            return SpoolResult::Done;
        cupsCancelJob2(http.get(), name.constData(), job, 0);
        return SpoolResult::Paused;
    }
    qCInfo(lcPlatform) << "spooler job cut short:" << cupsLastErrorString();
    // What reached the spooler of a job cut short must not print.
    cupsCancelJob2(http.get(), name.constData(), job, 0);
    return SpoolResult::WriteFailed;
}

} // namespace velk::platform
