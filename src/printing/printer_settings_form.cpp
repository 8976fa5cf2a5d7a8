/*
 * Holds the printer screen's editable values and turns them into PrinterSettings on request. The
 * start methods clear an earlier answer and the take methods store the new one, so an empty
 * optional means there is no answer yet. Mutators emit changed() after their fields are set, so a
 * listener reads the finished state.
 */
#include "printing/printer_settings_form.h"

#include "printing/receipt_printer.h"

namespace velk::printing {

PrinterSettingsForm::PrinterSettingsForm(QObject *parent)
    : QObject(parent)
{}

int PrinterSettingsForm::portNumber() const
{
    bool ok = false;
    const int number = port.trimmed().toInt(&ok);
    return ok ? number : 9100;
}

PrinterSettings PrinterSettingsForm::settings() const
{
    return {.useWindows = useWindows,
            .windowsPrinter = windowsPrinter,
            .host = host,
            .port = portNumber(),
            .width = width};
}

QStringList PrinterSettingsForm::choices() const
{
    QStringList out = installed.value_or(QStringList());
    // With A and B installed and C saved, the list is A, B, C; while the spooler is still being
    // read it is C alone, so the saved choice stays visible.
    if (!windowsPrinter.isEmpty() && !out.contains(windowsPrinter))
        out.append(windowsPrinter);
    return out;
}

bool PrinterSettingsForm::isInstalled(const QString &name) const
{
    return installed && installed->contains(name);
}

void PrinterSettingsForm::fill(const PrinterSettings &s)
{
    host = s.host;
    port = QString::number(s.port);
    width = s.width;
    useWindows = s.useWindows;
    windowsPrinter = s.windowsPrinter;
    Q_EMIT changed();
}

bool PrinterSettingsForm::takeInstalled(const QStringList &names)
{
    installed = names;
    // Decided before the name is assigned, since the assignment would make the test false. A
    // printer already chosen is kept, even when it is not in the list.
    const bool picked = windowsPrinter.isEmpty() && names.size() == 1;
    if (picked)
        windowsPrinter = names.first();
    Q_EMIT changed();
    return picked;
}

void PrinterSettingsForm::takeFound(const QStringList &addresses)
{
    scanning = false;
    found = addresses;
    // With no address or several, the host field keeps what it held; a single address replaces
    // even typed text.
    if (addresses.size() == 1)
        host = addresses.first();
    Q_EMIT changed();
}

void PrinterSettingsForm::setUseWindows(bool use)
{
    useWindows = use;
    Q_EMIT changed();
}

void PrinterSettingsForm::setWidth(int chars)
{
    width = chars;
    Q_EMIT changed();
}

void PrinterSettingsForm::choose(const QString &printer)
{
    windowsPrinter = printer;
    Q_EMIT changed();
}

void PrinterSettingsForm::setHost(const QString &text)
{
    // Equal text emits nothing, so a field that writes its value back on changed() does not start
    // an endless round.
    if (host == text)
        return;
    host = text;
    Q_EMIT changed();
}

void PrinterSettingsForm::setPort(const QString &text)
{
    if (port == text)
        return;
    port = text;
    Q_EMIT changed();
}

void PrinterSettingsForm::setTesting(bool on)
{
    testing = on;
    Q_EMIT changed();
}

void PrinterSettingsForm::startScan()
{
    scanning = true;
    found.reset();
    Q_EMIT changed();
}

void PrinterSettingsForm::startReadingInstalled()
{
    installed.reset();
    Q_EMIT changed();
}

QStringList PrinterSettingsForm::testSlip(int width, const QDateTime &now)
{
    // The rule is exactly one line wide. The sample lines send Russian letters, Ё, Ў and the Uzbek
    // apostrophe through the code page mapping.
    const QString rule(width, u'-');
    return {ReceiptPrinter::bigLine(QStringLiteral("Velk POS")),
            QStringLiteral("Тестовая печать"),
            rule,
            QStringLiteral("Принтер подключен и печатает."),
            QStringLiteral("АБВГДЕЁЖЗИЙ абвгдеёжзий"),
            QStringLiteral("Ўзбекча: Тошкент, Oʻzbekcha: Toshkent"),
            QStringLiteral("0123456789 UZS"),
            ReceiptPrinter::dateTime(now.toLocalTime()),
            rule};
}

} // namespace velk::printing
