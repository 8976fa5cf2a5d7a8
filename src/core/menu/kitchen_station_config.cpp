/*
 * Reads one kitchen station's printer settings from JSON; the id, name and main printer address
 * are required, while the duplicate and backup printers are optional.
 */
#include "core/menu/kitchen_station_config.h"

#include "core/menu/record_reading.h"

namespace velk::core {

KitchenStationConfig KitchenStationConfig::fromJson(const Json &j)
{
    auto windowsPrinter = json::opt<QString>(j, "windowsPrinter");
    // A blank printer name counts as none; any other name keeps its surrounding spaces.
    if (windowsPrinter && windowsPrinter->trimmed().isEmpty())
        windowsPrinter.reset();
    // Only the main port has a default, 9100; the duplicate and backup ports get none here.
    return {
        .id = json::req<QString>(j, "id"),
        .name = json::req<QString>(j, "name"),
        .printerIp = json::req<QString>(j, "printerIp"),
        .printerPort = records::optWhole(j, "printerPort", 9100),
        .windowsPrinter = std::move(windowsPrinter),
        .duplicatePrinterIp = json::opt<QString>(j, "duplicatePrinterIp"),
        .duplicatePrinterPort = records::optWholeOrNone(j, "duplicatePrinterPort"),
        .backupPrinterIp = json::opt<QString>(j, "backupPrinterIp"),
        .backupPrinterPort = records::optWholeOrNone(j, "backupPrinterPort"),
        .combinedTicket = json::optOr<bool>(j, "combinedTicket", false),
    };
}

} // namespace velk::core
