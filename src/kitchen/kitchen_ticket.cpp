/*
 * Sorts an order's lines into station buckets and lays out one set of lines as a printed ticket.
 * Station names are compared through stationKey on both sides, so outer spaces and case do not
 * split a station. buildKitchenTicket only appends, so the order of its steps is the order on
 * paper.
 */
#include "kitchen/kitchen_ticket.h"

#include "i18n/paper_labels.h"
#include "printing/receipt_printer.h"
#include "printing/slip.h"

#include <QHash>

namespace velk::kitchen {

namespace {

QString stationKey(const QString &name)
{
    return name.trimmed().toLower();
}

// The ticket's lines are made here, not by the slip's operations, so the
// names, notes and captions that came from outside lose the control mark
// here: inside a line it would print as "?", at its start it would be a
// printer command.
QString plainText(const KitchenLine &line)
{
    return line.qtyText + QStringLiteral(" x ") + Slip::plain(line.name);
}

void appendModifiers(QStringList &out, const KitchenLine &line)
{
    for (const QString &modifier : line.modifiers)
        out.append(QStringLiteral("   + ") + Slip::plain(modifier));
}

} // namespace

QString defaultStationName()
{
    return QStringLiteral("Кухня");
}

QList<StationBucket> groupLinesByStation(const QList<KitchenLine> &lines,
                                         const QList<KitchenStationConfig> &stations)
{
    // Maps a station's key to its index in buckets. insert overwrites, so of two stations "Bar"
    // and " bar" the later index stays and the earlier bucket ends up empty.
    QHash<QString, qsizetype> byKey;
    QList<StationBucket> buckets;
    for (const KitchenStationConfig &station : stations) {
        byKey.insert(stationKey(station.name), buckets.size());
        buckets.append({.config = station, .lines = {}});
    }
    StationBucket fallback;
    for (const KitchenLine &line : lines) {
        const QString key = stationKey(line.station.value_or(QString()));
        // A blank station never matches, even if a configured station's name is blank too.
        if (!key.isEmpty()) {
            if (const auto found = byKey.constFind(key); found != byKey.cend()) {
                buckets[*found].lines.append(line);
                continue;
            }
        }
        if (line.isCooked)
            fallback.lines.append(line);
    }
    // Only now may buckets go: removing one earlier would shift the indexes held in byKey.
    buckets.removeIf([](const StationBucket &bucket) { return bucket.lines.isEmpty(); });
    if (!fallback.lines.isEmpty())
        buckets.append(std::move(fallback));
    return buckets;
}

QStringList buildKitchenTicket(const KitchenTicketHeader &header, const QList<KitchenLine> &rest,
                               const QList<KitchenLine> &lines, const QString &stationName, int width)
{
    const PaperLabels &c = paperLabels(header.language);
    // A negative width gives an empty rule.
    const QString rule(qMax(width, 0), u'-');
    QStringList out;
    out.append(ReceiptPrinter::bigLine(Slip::plain(stationName).toUpper()));
    if (header.priority)
        out.append(ReceiptPrinter::bigLine(c.priority));
    // A table name wins over isDelivery, which is read only without one.
    if (header.tableName)
        out.append(ReceiptPrinter::boldLine(c.table + QStringLiteral(": ") + Slip::plain(*header.tableName)));
    else
        out.append(ReceiptPrinter::boldLine(header.isDelivery ? c.delivery : c.takeaway));
    if (header.extra)
        out.append(ReceiptPrinter::boldLine(Slip::plain(*header.extra)));
    out.append(c.cashier + QStringLiteral(": ") + Slip::plain(header.cashier));
    out.append(ReceiptPrinter::dateTime(header.time));
    out.append(rule);
    for (const KitchenLine &line : lines) {
        // The control prefix makes the line double height; a quantity "2" and the name "Плов" read
        // "2 x Плов" after it. The modifiers and the note below carry no prefix.
        out.append(ReceiptPrinter::kControl + QStringLiteral("T:") + plainText(line));
        appendModifiers(out, line);
        // Trimmed, so a note of spaces prints no empty "!" line.
        const QString note = Slip::plain(line.note.value_or(QString())).trimmed();
        if (!note.isEmpty())
            out.append(QStringLiteral("   ! ") + note);
    }
    if (!rest.isEmpty()) {
        out.append(rule);
        out.append(c.rest + u':');
        for (const KitchenLine &line : rest) {
            // These lines get no control prefix and their notes are left out; the station in
            // brackets shows where each one belongs.
            QString text = plainText(line);
            const QString station = Slip::plain(line.station.value_or(QString())).trimmed();
            if (!station.isEmpty())
                text += QStringLiteral(" [") + station + u']';
            out.append(text);
            appendModifiers(out, line);
        }
    }
    return out;
}

} // namespace velk::kitchen
