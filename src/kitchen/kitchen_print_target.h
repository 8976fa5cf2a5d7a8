#pragma once

#include "platform/namespaces.h"
#include "printing/printer_settings.h"

#include <QString>

#include <optional>

namespace velk::kitchen {

// Where one copy of a ticket goes: a network printer, a spooler queue, or
// with neither the till's own receipt printer.
struct KitchenPrintTarget
{
    std::optional<QString> host;
    int port = 0;
    std::optional<QString> windowsPrinter;

    static KitchenPrintTarget till() { return {}; }
    static KitchenPrintTarget network(const QString &host, int port) { return {.host = host, .port = port}; }
    static KitchenPrintTarget queue(const QString &name) { return {.windowsPrinter = name}; }

    bool isTill() const { return !host && !windowsPrinter; }
    // The queue's name, else "принтер кассы", else "host:port".
    QString text() const;
    // Which physical printer the copy reaches, given the till's own: equal
    // keys are one printer. A station address equal to the till's printer
    // is the till's printer.
    QString printerKey(const PrinterSettings &tillPrinter) const;
};

} // namespace velk::kitchen
