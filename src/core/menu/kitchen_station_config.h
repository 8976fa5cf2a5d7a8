#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QString>

#include <optional>

namespace velk::core {

// A kitchen station and the printers its tickets go to.
struct KitchenStationConfig
{
    QString id;
    QString name;
    QString printerIp;
    int printerPort = 9100;
    // The spooler's printer; a blank name counts as none.
    std::optional<QString> windowsPrinter;
    std::optional<QString> duplicatePrinterIp; // gets a copy of each ticket
    std::optional<int> duplicatePrinterPort;
    std::optional<QString> backupPrinterIp; // used when the main one fails
    std::optional<int> backupPrinterPort;
    // The ticket also lists the order's items bound for the other stations.
    bool combinedTicket = false;

    static KitchenStationConfig fromJson(const Json &j);
};

} // namespace velk::core
