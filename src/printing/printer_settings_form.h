#pragma once

#include "platform/namespaces.h"
#include "printing/printer_settings.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace velk::printing {

// The state of the receipt printer screen: what the form holds, the
// spooler's printers and the last network search. The screen shows it and
// runs the waits; every change here reports changed().
class PrinterSettingsForm : public QObject
{
    Q_OBJECT
public:
    explicit PrinterSettingsForm(QObject *parent = nullptr);

    QString host;
    QString port = QStringLiteral("9100");
    int width = 48;
    bool testing = false;
    bool useWindows = false;
    QString windowsPrinter;
    std::optional<QStringList> installed; // none while being read
    bool scanning = false;
    std::optional<QStringList> found; // none before the first search

    // The port field as a number; 9100 when it is not one.
    int portNumber() const;
    // What saving and printing use: the host as typed (saving trims it).
    PrinterSettings settings() const;

    // The spooler's printers in its order, then the saved one when it is
    // missing from them.
    QStringList choices() const;
    bool isInstalled(const QString &name) const;

    // Fills the form from stored settings.
    void fill(const PrinterSettings &settings);
    // The spooler answered; true when its only printer was chosen for a
    // form that had none (the caller re-takes the guard's baseline).
    bool takeInstalled(const QStringList &names);
    // A search ended; its only address goes into the host field.
    void takeFound(const QStringList &addresses);

    void setUseWindows(bool use);
    void setWidth(int chars);
    void choose(const QString &printer);
    void setHost(const QString &text);
    void setPort(const QString &text);
    void setTesting(bool on);
    void startScan();
    void startReadingInstalled();

    // The nine lines of the test print, `now` as local date and time.
    static QStringList testSlip(int width, const QDateTime &now);

Q_SIGNALS:
    void changed();
};

} // namespace velk::printing
