/*
 * Turns a table and its summary row, if it has one, into the finished face of its tile. The status
 * line is settled first, from the bill, the kitchen's state or, without a row, from `live`. A
 * table without a row then leaves early with its seats, while a busy one goes on to guests,
 * minutes, waiter and total. The busy frame reuses the status colour, so the status has to be
 * chosen before the frame.
 */
#include "floor/tile_face.h"

#include "core/numbers/format.h"
#include "core/numbers/money_text.h"
#include "floor/table_face.h"
#include "floor/tables_rules.h"
#include "i18n/floor_l.h"
#include "i18n/string_table.h"
#include "sync/lenient_json.h"

namespace velk::floor {

namespace {

// #EBEBF5 at 65 %.
const QColor kSecondary(0xEB, 0xEB, 0xF5, 166);
const QColor kYellow(0xFF, 0xD6, 0x0A);

} // namespace

TileFace TileFace::of(const MenuTable &table, const Json *row, bool live, const QString &currency,
                      const QDateTime &now)
{
    const FloorL &texts = floorL();
    TileFace face;
    face.busy = row != nullptr;
    face.name = table.name;
    const std::optional<QString> prep = row ? lenient::text(*row, "prepState") : std::nullopt;
    // Without a row `prep` is empty, so the first four tests fail and `live` alone decides between
    // free and offline. With a row `live` plays no part, and the last branch also takes states not
    // named here.
    if (row && rowHas(*row, "billRequestedAt"))
        face.statusColour = kYellow, face.icon = Icon::Receipt, face.statusText = texts.billRequested;
    else if (prep == u"late")
        face.statusColour = QColor(0xFF, 0x45, 0x3A), face.icon = Icon::Alarm,
        face.statusText = texts.kitchenLate;
    else if (prep == u"warn")
        face.statusColour = kYellow, face.icon = Icon::Hourglass, face.statusText = texts.kitchenNearLimit;
    else if (prep == u"ready")
        face.statusColour = QColor(0x30, 0xD1, 0x58), face.icon = Icon::CheckCircle,
        face.statusText = texts.tileAllReady;
    else if (!row && live)
        face.statusColour = kSecondary, face.icon = Icon::Seat, face.statusText = texts.free;
    else if (!row)
        face.statusColour = kSecondary, face.icon = Icon::CloudOff, face.statusText = texts.offline;
    else
        face.statusColour = QColor(0x0A, 0x84, 0xFF), face.icon = Icon::Dining,
        face.statusText = texts.tileCooking;

    if (!row) {
        face.detail = fmt(texts.seats, {{QStringLiteral("n"), QString::number(table.seats)}});
        face.border = QColor(0x55, 0x55, 0x5C);
        face.borderWidth = 1;
        face.fill = QColor(0x16, 0x16, 0x18);
        return face;
    }
    // A missing part is left out along with its separator: guests alone give no trailing dot.
    QStringList detail;
    if (const std::optional<qint64> guests = lenient::integer(*row, "guestCount"))
        detail.append(fmt(texts.guestsCount, {{QStringLiteral("n"), QString::number(*guests)}}));
    if (const std::optional<qint64> minutes = minutesOpen(row, now))
        detail.append(fmt(texts.minutes, {{QStringLiteral("n"), QString::number(*minutes)}}));
    face.detail = detail.join(QStringLiteral(" · "));
    face.waiter = lenient::text(*row, "waiterName");
    face.amount = formatMoneyWithCurrency(lenient::money(*row, "total"), currency);
    face.border = face.statusColour;
    face.borderWidth = 2;
    face.fill = QColor(0x23, 0x23, 0x26);
    return face;
}

} // namespace velk::floor
