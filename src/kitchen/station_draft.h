#pragma once

#include "core/menu/kitchen_station_config.h"
#include "core/snapshot.h"
#include "platform/namespaces.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace velk::kitchen {

// What the station form holds while it is edited, as typed: the texts of
// its fields, the printer mode and the chosen spooler queue. The form page
// shows it; the result it gives back is config().
class StationDraft
{
public:
    explicit StationDraft(std::optional<core::KitchenStationConfig> station = std::nullopt);

    QString name;
    QString ip;
    QString port;
    QString dupIp;
    QString dupPort;
    QString backupIp;
    QString backupPort;
    bool combined = false;
    bool usb = false;                    // the spooler queue is the station's printer
    QString windowsPrinter;              // "" while none is chosen
    std::optional<QStringList> printers; // the installed queues, none until listed

    bool isNew() const { return !m_station; }
    const std::optional<core::KitchenStationConfig> &station() const { return m_station; }

    // A name, and in the spooler mode a chosen queue.
    bool canSave() const;
    // The queues offered: the installed ones in their order, then the chosen
    // one when it is no longer installed; none twice.
    QStringList offeredPrinters() const;
    // What the unsaved-changes guard compares.
    Snapshot snapshot() const;
    // The station to save: `id` is the edited station's ("" for a new one).
    core::KitchenStationConfig config() const;

    // A port from 1 to 65535, else the printers' usual 9100.
    static int portOf(const QString &text);
    // The address trimmed, none when empty.
    static std::optional<QString> hostOf(const QString &text);

private:
    std::optional<core::KitchenStationConfig> m_station;
};

} // namespace velk::kitchen
