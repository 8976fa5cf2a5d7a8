/*
 * Turns the lines of one firing into printed copies. Lines are grouped into station buckets, each
 * bucket is built into one ticket, and the ticket goes to a primary printer with a fallback and,
 * where configured, to a duplicate. The copies are coroutines sharing one KitchenRun, whose
 * per-printer futures make copies for the same printer wait for each other while other printers go
 * on. Errors end up as text in the run's failure list, which fire returns after awaiting every
 * copy.
 */
#include "kitchen/kitchen_tickets.h"

#include "kitchen/kitchen_ticket.h"
#include "kitchen/station_bucket.h"
#include "printing/printer_exception.h"
#include "printing/printer_settings.h"
#include "printing/receipt_printer.h"

#include <QFuture>
#include <QHash>
#include <QPromise>
#include <QScopeGuard>

#include <qcoro/qcorofuture.h>

#include <memory>
#include <optional>
#include <vector>

namespace velk::kitchen {

namespace {

constexpr int kDefaultPort = 9100;

// Missing, empty and blank texts all count as none, so an address of two spaces never becomes a
// network target.
std::optional<QString> trimmedOrNone(const std::optional<QString> &text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

// A spooler queue wins over an address, and a station with neither prints on the till's printer.
// The address is trimmed, the queue name is passed as it stands.
KitchenPrintTarget primaryOf(const KitchenStationConfig &station)
{
    if (station.windowsPrinter && !station.windowsPrinter->isEmpty())
        return KitchenPrintTarget::queue(*station.windowsPrinter);
    if (const auto host = trimmedOrNone(station.printerIp))
        return KitchenPrintTarget::network(*host, station.printerPort);
    return KitchenPrintTarget::till();
}

std::optional<KitchenPrintTarget> secondaryOf(const std::optional<QString> &ip, std::optional<int> port)
{
    if (const auto host = trimmedOrNone(ip))
        return KitchenPrintTarget::network(*host, port.value_or(kDefaultPort));
    return std::nullopt;
}

} // namespace

// What the copies of one firing share: the failures so far and, per
// printer, the turn the next copy waits for.
struct KitchenRun
{
    PrinterSettings tillPrinter;
    QList<KitchenPrintFailure> failures;
    // Keyed by printerKey and holding the future of the last copy queued there, so a new copy
    // waits only for the one directly before it.
    QHash<QString, QFuture<void>> lastTurn;

    // One copy on its printer once the copies queued there before it are
    // done; none on success, else the error's text.
    static QCoro::Task<std::optional<QString>> attempt(std::shared_ptr<KitchenRun> run,
                                                       KitchenPrintTarget target, QStringList ticket)
    {
        // QCoro tasks start eagerly, so everything down to the first co_await runs inside the
        // call. Turns are therefore taken in the order the attempts are called.
        const QString key = target.printerKey(run->tillPrinter);
        QPromise<void> turn;
        turn.start();
        // Declared after the promise and so run before its destructor, on every way out: the
        // future finishes normally instead of being cancelled.
        const auto release = qScopeGuard([&turn] { turn.finish(); });
        // The predecessor is read before it is replaced. The other way round the copy would find
        // its own turn and wait for itself.
        const QFuture<void> before = run->lastTurn.value(key);
        run->lastTurn.insert(key, turn.future());
        // The first copy for a printer gets a default-constructed future, which is not valid, and
        // goes straight on.
        if (before.isValid())
            co_await before;
        std::optional<QString> error;
        // Every exception becomes text here, so one failed copy does not break off the loop in
        // fire that awaits the others.
        try {
            co_await KitchenTickets::realSend(std::move(target), std::move(ticket));
        } catch (const PrinterException &e) {
            error = e.message();
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        } catch (...) {
            error = QStringLiteral("?");
        }
        co_return error;
    }

    // The station's own printer, its backup only when that failed.
    static QCoro::Task<> primaryThenBackup(std::shared_ptr<KitchenRun> run, KitchenStationConfig station,
                                           QStringList ticket)
    {
        const std::optional<QString> primary = co_await attempt(run, primaryOf(station), ticket);
        if (!primary)
            co_return;
        QString error = *primary;
        // The backup's turn is taken only now, so this copy queues behind those that claimed that
        // printer in the meantime.
        if (const auto backup = secondaryOf(station.backupPrinterIp, station.backupPrinterPort)) {
            const std::optional<QString> second = co_await attempt(run, *backup, ticket);
            if (!second)
                co_return;
            // When both printers fail, one entry carries both texts: "a" and "b" give "a; b".
            error += QStringLiteral("; ") + *second;
        }
        run->failures.append({.station = station.name, .isDuplicate = false, .error = error});
    }

    static QCoro::Task<> duplicate(std::shared_ptr<KitchenRun> run, KitchenStationConfig station,
                                   QStringList ticket)
    {
        const auto target = secondaryOf(station.duplicatePrinterIp, station.duplicatePrinterPort);
        if (!target)
            co_return;
        if (const std::optional<QString> error = co_await attempt(run, *target, std::move(ticket)))
            run->failures.append({.station = station.name, .isDuplicate = true, .error = *error});
    }

    static QCoro::Task<> onTillPrinter(std::shared_ptr<KitchenRun> run, QStringList ticket)
    {
        if (const std::optional<QString> error =
                co_await attempt(run, KitchenPrintTarget::till(), std::move(ticket)))
            run->failures.append({.station = defaultStationName(), .isDuplicate = false, .error = *error});
    }
};

QCoro::Task<QList<KitchenPrintFailure>> KitchenTickets::fire(KitchenTicketHeader header,
                                                             QList<KitchenLine> lines,
                                                             QList<KitchenStationConfig> stations, int width)
{
    if (stations.isEmpty() || lines.isEmpty())
        co_return {};
    const QList<StationBucket> buckets = groupLinesByStation(lines, stations);
    // Shared ownership, since each copy's coroutine holds the run across its own suspensions.
    auto run = std::make_shared<KitchenRun>();
    run->tillPrinter = PrinterSettings::load();
    // Every copy starts here, in bucket order, and runs until it is done;
    // the waits below only collect them.
    std::vector<QCoro::Task<>> copies;
    for (qsizetype i = 0; i < buckets.size(); ++i) {
        const StationBucket &bucket = buckets[i];
        QList<KitchenLine> rest;
        // A combined ticket also gets the other buckets' lines, kept apart from its own: of
        // buckets A, B and C, B's ticket has A and C in `rest`.
        if (bucket.config && bucket.config->combinedTicket) {
            for (qsizetype j = 0; j < buckets.size(); ++j)
                if (j != i)
                    rest.append(buckets[j].lines);
        }
        const QString name = bucket.config ? bucket.config->name : defaultStationName();
        const QStringList ticket = buildKitchenTicket(header, rest, bucket.lines, name, width);
        if (!bucket.config) {
            copies.push_back(KitchenRun::onTillPrinter(run, ticket));
            continue;
        }
        copies.push_back(KitchenRun::primaryThenBackup(run, *bucket.config, ticket));
        copies.push_back(KitchenRun::duplicate(run, *bucket.config, ticket));
    }
    for (QCoro::Task<> &copy : copies)
        co_await std::move(copy);
    co_return run->failures;
}

QCoro::Task<> KitchenTickets::realSend(KitchenPrintTarget target, QStringList ticket)
{
    // A ticket carries no logo: the bytes are the same whatever the menu.
    if (target.host) {
        co_await ReceiptPrinter::sendBytes(
            *target.host, target.port,
            ReceiptPrinter::encode(ticket, static_cast<const ReceiptLayout *>(nullptr)));
        co_return;
    }
    PrinterSettings settings = PrinterSettings::load();
    // Only the printer choice is replaced, the other stored settings still apply. A till target
    // skips this and prints by the settings as loaded.
    if (target.windowsPrinter) {
        settings.useWindows = true;
        settings.windowsPrinter = *target.windowsPrinter;
    }
    co_await ReceiptPrinter::printLines(settings, ticket, nullptr);
}

} // namespace velk::kitchen
