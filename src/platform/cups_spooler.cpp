#include "platform/cups_spooler.h"

#include "platform/platform_log.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <cups/cups.h>

#include <dlfcn.h>

#include <cstdlib>
#include <memory>
#include <mutex>

namespace velk::platform {

namespace {

constexpr int kConnectTimeoutMs = 5000;

// The spooler's client library, loaded on the first call that needs it: it
// brings a TLS stack, service discovery and a dozen more libraries with it,
// and the start of a till that prints over the network, or not at all,
// should not wait for them to load and initialise.
struct CupsCalls
{
    decltype(&::cupsServer) cupsServer = nullptr;
    decltype(&::ippPort) ippPort = nullptr;
    decltype(&::cupsEncryption) cupsEncryption = nullptr;
    decltype(&::httpConnect2) httpConnect2 = nullptr;
    decltype(&::httpClose) httpClose = nullptr;
    decltype(&::cupsGetOption) cupsGetOption = nullptr;
    decltype(&::cupsGetNamedDest) cupsGetNamedDest = nullptr;
    decltype(&::cupsGetDests2) cupsGetDests2 = nullptr;
    decltype(&::cupsFreeDests) cupsFreeDests = nullptr;
    decltype(&::cupsCreateJob) cupsCreateJob = nullptr;
    decltype(&::cupsStartDocument) cupsStartDocument = nullptr;
    decltype(&::cupsWriteRequestData) cupsWriteRequestData = nullptr;
    decltype(&::cupsFinishDocument) cupsFinishDocument = nullptr;
    decltype(&::cupsCancelJob2) cupsCancelJob2 = nullptr;
    decltype(&::cupsLastErrorString) cupsLastErrorString = nullptr;
};

template <typename Function> bool resolveCupsCall(void *library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Null when the library is missing or lacks a call: no printer is reachable
// through the spooler then, as when its scheduler does not answer.
const CupsCalls *cupsCalls()
{
    static std::once_flag once;
    static const CupsCalls *loaded = nullptr;
    std::call_once(once, [] {
        void *library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            qCWarning(lcPlatform) << "the print spooler's library did not load:" << dlerror();
            return;
        }
        static CupsCalls calls;
        const bool all = resolveCupsCall(library, "cupsServer", calls.cupsServer) &&
                         resolveCupsCall(library, "ippPort", calls.ippPort) &&
                         resolveCupsCall(library, "cupsEncryption", calls.cupsEncryption) &&
                         resolveCupsCall(library, "httpConnect2", calls.httpConnect2) &&
                         resolveCupsCall(library, "httpClose", calls.httpClose) &&
                         resolveCupsCall(library, "cupsGetOption", calls.cupsGetOption) &&
                         resolveCupsCall(library, "cupsGetNamedDest", calls.cupsGetNamedDest) &&
                         resolveCupsCall(library, "cupsGetDests2", calls.cupsGetDests2) &&
                         resolveCupsCall(library, "cupsFreeDests", calls.cupsFreeDests) &&
                         resolveCupsCall(library, "cupsCreateJob", calls.cupsCreateJob) &&
                         resolveCupsCall(library, "cupsStartDocument", calls.cupsStartDocument) &&
                         resolveCupsCall(library, "cupsWriteRequestData", calls.cupsWriteRequestData) &&
                         resolveCupsCall(library, "cupsFinishDocument", calls.cupsFinishDocument) &&
                         resolveCupsCall(library, "cupsCancelJob2", calls.cupsCancelJob2) &&
                         resolveCupsCall(library, "cupsLastErrorString", calls.cupsLastErrorString);
        if (!all) {
            qCWarning(lcPlatform) << "the print spooler's library lacks a call:" << dlerror();
            return;
        }
        // Kept loaded for the rest of the run: its calls are used from any thread.
        loaded = &calls;
    });
    return loaded;
}

struct HttpClose
{
    void operator()(http_t *http) const { cupsCalls()->httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

// A connection of this call alone; none when the scheduler cannot be reached.
Connection connectTo(const CupsCalls &cups, const QString &server)
{
    const QByteArray host = server.isEmpty() ? QByteArray(cups.cupsServer()) : server.toUtf8();
    return Connection(cups.httpConnect2(host.constData(), cups.ippPort(), nullptr, AF_UNSPEC,
                                        cups.cupsEncryption(), 1, kConnectTimeoutMs, nullptr));
}

bool isStopped(const CupsCalls &cups, cups_dest_t *dest)
{
    const char *state = cups.cupsGetOption("printer-state", dest->num_options, dest->options);
    return state && std::atoi(state) == IPP_PSTATE_STOPPED;
}

bool isStopped(const CupsCalls &cups, http_t *http, const QByteArray &name)
{
    cups_dest_t *dest = cups.cupsGetNamedDest(http, name.constData(), nullptr);
    if (!dest)
        return false;
    const bool stopped = isStopped(cups, dest);
    cups.cupsFreeDests(1, dest);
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
    const CupsCalls *calls = cupsCalls();
    if (!calls)
        return {};
    const CupsCalls &cups = *calls;
    const Connection http = connectTo(cups, m_server);
    if (!http)
        return {};
    cups_dest_t *dests = nullptr;
    const int count = cups.cupsGetDests2(http.get(), &dests);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        // An instance ("name/copy") is a set of options, not another printer.
        if (!dests[i].instance)
            names.append(QString::fromUtf8(dests[i].name));
    }
    cups.cupsFreeDests(count, dests);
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
    const CupsCalls *calls = cupsCalls();
    if (!calls)
        return SpoolResult::NotFound;
    const CupsCalls &cups = *calls;
    const Connection http = connectTo(cups, m_server);
    if (!http)
        return SpoolResult::NotFound;
    const QByteArray name = printer.toUtf8();
    cups_dest_t *dest = cups.cupsGetNamedDest(http.get(), name.constData(), nullptr);
    if (!dest)
        return SpoolResult::NotFound;
    const bool paused = isStopped(cups, dest);
    cups.cupsFreeDests(1, dest);
    // A stopped queue takes the job and holds it: the spooler would call it
    // done while nothing prints, and it might print long after the sale.
    if (paused)
        return SpoolResult::Paused;

    const QByteArray jobTitle = title.toUtf8();
    const int job = cups.cupsCreateJob(http.get(), name.constData(), jobTitle.constData(), 0, nullptr);
    if (job <= 0) {
        qCInfo(lcPlatform) << "spooler refused a job:" << cups.cupsLastErrorString();
        return SpoolResult::Refused;
    }
    bool written = cups.cupsStartDocument(http.get(), name.constData(), job, jobTitle.constData(),
                                          format.constData(), 1) == HTTP_STATUS_CONTINUE;
    if (written && !bytes.isEmpty())
        written = cups.cupsWriteRequestData(http.get(), bytes.constData(), size_t(bytes.size())) ==
                  HTTP_STATUS_CONTINUE;
    // Finishing also ends a document cut short, so the scheduler is not left
    // waiting for the rest of it.
    const bool finished = cups.cupsFinishDocument(http.get(), name.constData()) == IPP_STATUS_OK;
    if (written && finished) {
        // The queue may have stopped while the job was on its way: it would
        // wait there, so it goes rather than printing late.
        if (!isStopped(cups, http.get(), name))
            return SpoolResult::Done;
        cups.cupsCancelJob2(http.get(), name.constData(), job, 0);
        return SpoolResult::Paused;
    }
    qCInfo(lcPlatform) << "spooler job cut short:" << cups.cupsLastErrorString();
    // What reached the spooler of a job cut short must not print.
    cups.cupsCancelJob2(http.get(), name.constData(), job, 0);
    return SpoolResult::WriteFailed;
}

} // namespace velk::platform
