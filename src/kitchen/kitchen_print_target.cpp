/*
 * Names a copy's destination for people and reduces it to a key for comparing printers. Both
 * methods try the queue first and the host second, so a target holding both counts as a queue.
 */
#include "kitchen/kitchen_print_target.h"

namespace velk::kitchen {

namespace {

// Trimmed and lower-cased, so " Printer1 " and "printer1" on port 9100 share the key
// "net:printer1:9100"; the prefix keeps a queue's name from matching a host.
QString networkKey(const QString &host, int port)
{
    return QStringLiteral("net:") + host.trimmed().toLower() + u':' + QString::number(port);
}

QString queueKey(const QString &name)
{
    return QStringLiteral("queue:") + name;
}

} // namespace

QString KitchenPrintTarget::text() const
{
    if (windowsPrinter)
        return *windowsPrinter;
    if (!host)
        return QStringLiteral("принтер кассы");
    return *host + u':' + QString::number(port);
}

QString KitchenPrintTarget::printerKey(const PrinterSettings &tillPrinter) const
{
    if (windowsPrinter)
        return queueKey(*windowsPrinter);
    if (host)
        return networkKey(*host, port);
    if (!tillPrinter.configured())
        return QStringLiteral("till");
    return tillPrinter.useWindows ? queueKey(tillPrinter.windowsPrinter)
                                  : networkKey(tillPrinter.host, tillPrinter.port);
}

} // namespace velk::kitchen
