#pragma once

#include <QString>

#include "platform/namespaces.h"

namespace velk::printing {

// The device's receipt printer, as kept in the preference store. Both
// connections are kept at once; `useWindows` chooses the spooler (the
// system's printers) over the network. Every print loads them afresh, so a
// change takes effect with the next print.
struct PrinterSettings
{
    bool useWindows = true;
    QString windowsPrinter;
    QString host;
    int port = 9100;
    int width = 48; // characters per line: 32 (58 mm paper) or 48 (80 mm)

    // The stored keys; their names are kept whatever the platform, since
    // stored settings rely on them.
    static inline const QString kUseWindowsKey = QStringLiteral("velk.printer.useWindows");
    static inline const QString kWindowsPrinterKey = QStringLiteral("velk.printer.windowsPrinter");
    static inline const QString kHostKey = QStringLiteral("velk.printer.host");
    static inline const QString kPortKey = QStringLiteral("velk.printer.port");
    static inline const QString kWidthKey = QStringLiteral("velk.printer.width");

    // Spooler: a printer name as stored (not trimmed); network: a host once
    // trimmed.
    bool configured() const;
    // The spooler printer's name, or "host:port" with the host trimmed.
    QString label() const;

    // The five keys with their defaults: the spooler when no host is stored.
    static PrinterSettings load();
    // Writes the five keys in order, the host trimmed.
    void save() const;

    bool operator==(const PrinterSettings &) const = default;
};

} // namespace velk::printing
