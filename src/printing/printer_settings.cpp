/*
 * Reads and writes the printer settings through the shared preference store, filling gaps with
 * defaults on load and trimming the host on save.
 */
#include "printing/printer_settings.h"

#include "platform/prefs.h"

namespace velk::printing {

bool PrinterSettings::configured() const
{
    return useWindows ? !windowsPrinter.isEmpty() : !host.trimmed().isEmpty();
}

QString PrinterSettings::label() const
{
    return useWindows ? windowsPrinter : host.trimmed() + u':' + QString::number(port);
}

PrinterSettings PrinterSettings::load()
{
    const Prefs &prefs = Prefs::instance();
    PrinterSettings s;
    s.host = prefs.string(kHostKey).value_or(QString());
    // The host has to be read before this line, because it decides the default: a stored host
    // without a stored choice selects the network, no host selects the spooler.
    s.useWindows = prefs.boolean(kUseWindowsKey).value_or(s.host.isEmpty());
    s.windowsPrinter = prefs.string(kWindowsPrinterKey).value_or(QString());
    s.port = int(prefs.integer(kPortKey).value_or(9100));
    s.width = int(prefs.integer(kWidthKey).value_or(48));
    return s;
}

void PrinterSettings::save() const
{
    Prefs &prefs = Prefs::instance();
    prefs.setBoolean(kUseWindowsKey, useWindows);
    prefs.setString(kWindowsPrinterKey, windowsPrinter);
    prefs.setString(kHostKey, host.trimmed());
    prefs.setInteger(kPortKey, port);
    prefs.setInteger(kWidthKey, width);
}

} // namespace velk::printing
