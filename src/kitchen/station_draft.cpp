/*
 * Turns a station's configuration into editable texts and back. The constructor fills the fields,
 * canSave and snapshot look at them while they are edited, and config builds a new station from
 * them, replacing bad ports by the default. Of the station first given, only the id goes into that
 * result.
 */
#include "kitchen/station_draft.h"

namespace velk::kitchen {

namespace {

constexpr int kStationDefaultPort = 9100;

QString portText(std::optional<int> port)
{
    return QString::number(port.value_or(kStationDefaultPort));
}

} // namespace

StationDraft::StationDraft(std::optional<KitchenStationConfig> station)
    : m_station(std::move(station))
{
    if (!m_station) {
        port = dupPort = backupPort = portText(std::nullopt);
        return;
    }
    const KitchenStationConfig &s = *m_station;
    name = s.name;
    ip = s.printerIp;
    port = portText(s.printerPort);
    dupIp = s.duplicatePrinterIp.value_or(QString());
    dupPort = portText(s.duplicatePrinterPort);
    backupIp = s.backupPrinterIp.value_or(QString());
    backupPort = portText(s.backupPrinterPort);
    combined = s.combinedTicket;
    windowsPrinter = s.windowsPrinter.value_or(QString());
    // The mode is not stored by itself: a non-empty queue name means the spooler mode.
    usb = !windowsPrinter.isEmpty();
}

bool StationDraft::canSave() const
{
    if (name.trimmed().isEmpty())
        return false;
    return !usb || !windowsPrinter.trimmed().isEmpty();
}

// Installed queues A, B, A with C chosen give A, B, C.
QStringList StationDraft::offeredPrinters() const
{
    QStringList offered;
    for (const QString &queue : printers.value_or(QStringList())) {
        if (!offered.contains(queue))
            offered.append(queue);
    }
    if (!windowsPrinter.isEmpty() && !offered.contains(windowsPrinter))
        offered.append(windowsPrinter);
    return offered;
}

// Outer spaces are trimmed from all texts but the queue name, so typing only such spaces leaves
// the values equal.
Snapshot StationDraft::snapshot() const
{
    return Snapshot::list({name.trimmed(), usb, ip.trimmed(), windowsPrinter, port.trimmed(), dupIp.trimmed(),
                           dupPort.trimmed(), backupIp.trimmed(), backupPort.trimmed(), combined});
}

KitchenStationConfig StationDraft::config() const
{
    KitchenStationConfig out;
    out.id = m_station ? m_station->id : QString();
    out.name = name.trimmed();
    // In the spooler mode the typed address is dropped, otherwise the queue stays unset, so a
    // saved station never carries both.
    out.printerIp = usb ? QString() : ip.trimmed();
    out.printerPort = portOf(port);
    if (usb)
        out.windowsPrinter = windowsPrinter;
    out.duplicatePrinterIp = hostOf(dupIp);
    if (out.duplicatePrinterIp)
        out.duplicatePrinterPort = portOf(dupPort);
    out.backupPrinterIp = hostOf(backupIp);
    if (out.backupPrinterIp)
        out.backupPrinterPort = portOf(backupPort);
    out.combinedTicket = combined;
    return out;
}

// "8080" gives 8080, while "0", "70000", "abc" and an empty text all give 9100.
int StationDraft::portOf(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value >= 1 && value <= 65535 ? value : kStationDefaultPort;
}

std::optional<QString> StationDraft::hostOf(const QString &text)
{
    const QString host = text.trimmed();
    if (host.isEmpty())
        return std::nullopt;
    return host;
}

} // namespace velk::kitchen
