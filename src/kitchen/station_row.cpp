/*
 * Builds the texts of a station's row and works out the id order after a move. The printer text
 * follows the same preference as printing does: queue, then address, then the till.
 */
#include "kitchen/station_row.h"

#include "i18n/kitchen_stations_l.h"
#include "i18n/string_table.h"

namespace velk::kitchen {

namespace {

// Spaces alone count as filled.
bool filled(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

} // namespace

StationRow StationRow::of(const KitchenStationConfig &station)
{
    const KitchenStationsL &t = kitchenStationsL();
    QStringList badges;
    if (filled(station.duplicatePrinterIp))
        badges.append(fmt(t.duplicateBadge, {{QStringLiteral("ip"), *station.duplicatePrinterIp}}));
    if (filled(station.backupPrinterIp))
        badges.append(fmt(t.backupBadge, {{QStringLiteral("ip"), *station.backupPrinterIp}}));
    if (station.combinedTicket)
        badges.append(t.combinedBadge);

    QString printer;
    if (filled(station.windowsPrinter))
        printer = *station.windowsPrinter;
    else if (!station.printerIp.trimmed().isEmpty())
        printer = station.printerIp + u':' + QString::number(station.printerPort);
    else
        printer = t.tillPrinter;
    return {.name = station.name, .badges = badges.join(QStringLiteral("  ·  ")), .printer = printer};
}

QStringList StationRow::movedOrder(const QList<KitchenStationConfig> &stations, qsizetype index, int delta)
{
    QStringList ids;
    for (const KitchenStationConfig &station : stations)
        ids.append(station.id);
    // Both positions are checked before the list is touched: of three stations, index 2 with delta
    // 1 gives 3, which is off the end.
    const qsizetype to = index + delta;
    if (index < 0 || index >= ids.size() || to < 0 || to >= ids.size())
        return ids;
    // `to` counts in the list after the removal: a, b, c with index 0 and delta 1 becomes b, a, c.
    ids.insert(to, ids.takeAt(index));
    return ids;
}

} // namespace velk::kitchen
