#include "kitchen/kitchen_ticket.h"

#include "i18n/paper_labels.h"
#include "printing/receipt_printer.h"

#include <QHash>

namespace velk::kitchen {

namespace {

QString stationKey(const QString &name)
{
    return name.trimmed().toLower();
}

QString plainText(const KitchenLine &line)
{
    return line.qtyText + QStringLiteral(" x ") + line.name;
}

void appendModifiers(QStringList &out, const KitchenLine &line)
{
    for (const QString &modifier : line.modifiers)
        out.append(QStringLiteral("   + ") + modifier);
}

} // namespace

QString defaultStationName()
{
    return QStringLiteral("Кухня");
}

QList<StationBucket> groupLinesByStation(const QList<KitchenLine> &lines,
                                         const QList<KitchenStationConfig> &stations)
{
    QHash<QString, qsizetype> byKey;
    QList<StationBucket> buckets;
    for (const KitchenStationConfig &station : stations) {
        byKey.insert(stationKey(station.name), buckets.size());
        buckets.append({.config = station, .lines = {}});
    }
    StationBucket fallback;
    for (const KitchenLine &line : lines) {
        const QString key = stationKey(line.station.value_or(QString()));
        if (!key.isEmpty()) {
            if (const auto found = byKey.constFind(key); found != byKey.cend()) {
                buckets[*found].lines.append(line);
                continue;
            }
        }
        if (line.isCooked)
            fallback.lines.append(line);
    }
    buckets.removeIf([](const StationBucket &bucket) { return bucket.lines.isEmpty(); });
    if (!fallback.lines.isEmpty())
        buckets.append(std::move(fallback));
    return buckets;
}

QStringList buildKitchenTicket(const KitchenTicketHeader &header, const QList<KitchenLine> &rest,
                               const QList<KitchenLine> &lines, const QString &stationName, int width)
{
    const PaperLabels &c = paperLabels(header.language);
    const QString rule(qMax(width, 0), u'-');
    QStringList out;
    out.append(ReceiptPrinter::bigLine(stationName.toUpper()));
    if (header.priority)
        out.append(ReceiptPrinter::bigLine(c.priority));
    if (header.tableName)
        out.append(ReceiptPrinter::boldLine(c.table + QStringLiteral(": ") + *header.tableName));
    else
        out.append(ReceiptPrinter::boldLine(header.isDelivery ? c.delivery : c.takeaway));
    if (header.extra)
        out.append(ReceiptPrinter::boldLine(*header.extra));
    out.append(c.cashier + QStringLiteral(": ") + header.cashier);
    out.append(ReceiptPrinter::dateTime(header.time));
    out.append(rule);
    for (const KitchenLine &line : lines) {
        out.append(ReceiptPrinter::kControl + QStringLiteral("T:") + plainText(line));
        appendModifiers(out, line);
        const QString note = line.note.value_or(QString()).trimmed();
        if (!note.isEmpty())
            out.append(QStringLiteral("   ! ") + note);
    }
    if (!rest.isEmpty()) {
        out.append(rule);
        out.append(c.rest + u':');
        for (const KitchenLine &line : rest) {
            QString text = plainText(line);
            const QString station = line.station.value_or(QString()).trimmed();
            if (!station.isEmpty())
                text += QStringLiteral(" [") + station + u']';
            out.append(text);
            appendModifiers(out, line);
        }
    }
    return out;
}

} // namespace velk::kitchen
