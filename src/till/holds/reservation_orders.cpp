/*
 * Converts till orders to the JSON of a hold or a banquet and reads them back. The writers put the
 * booking's own fields on the outside and the order's lines and discount in a nested "preorder"
 * object. The readers fetch that object through preorderOf(), fill what is particular to their
 * kind, then hand over to fillCommon() for guests, discount, table and lines. They write into the
 * order as they go, so after a throw the order must be discarded. Key names must stay the same on
 * both sides.
 */
#include "till/holds/reservation_orders.h"

#include "core/menu/menu.h"
#include "core/menu/pricing_context.h"
#include "i18n/current_language.h"
#include "i18n/l.h"
#include "till/holds/preorder_lines.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velk::till {

namespace reservation {

namespace {

// Written in UTC with milliseconds, so tills set to different time zones read the same moment.
Json iso(const QDateTime &at)
{
    return json::fromQString(at.toUTC().toString(Qt::ISODateWithMs));
}

Json optionalText(const std::optional<QString> &text)
{
    return text ? json::fromQString(*text) : Json(nullptr);
}

Json apiLines(const TillOrder &order, const QString &language)
{
    Json lines = Json::array();
    for (const OrderLine &line : order.lines)
        lines.push_back(line.toApi(language));
    return lines;
}

Json tableIdOf(const std::optional<MenuTable> &table)
{
    return table ? json::fromQString(table->id) : Json(nullptr);
}

// At least 1 and at most the largest int, so a stored 0 guests reads as 1.
int positive(qint64 value)
{
    return int(std::clamp<qint64>(value, 1, std::numeric_limits<int>::max()));
}

// What holds and banquets share: guests, the order discount, the table and
// the lines; guest tabs follow the lines.
int fillCommon(TillOrder &order, const Json &booking, const Json &preorder, const PricingContext &pricing)
{
    // The preorder's guest count wins over the booking's, and 1 is used when neither has one. The
    // two can differ for a banquet, whose form keeps its own number.
    order.guests = positive(json::optInt(preorder, "guests", json::optInt(booking, "guests", 1)));
    order.discountPercent = int(std::clamp<qint64>(json::optInt(preorder, "discountPercent", 0), 0, 100));
    if (!json::isAbsent(preorder, "discountAmount"))
        order.discountAmount = std::max<qint64>(0, json::reqInt(preorder, "discountAmount"));
    order.discountName = json::opt<QString>(preorder, "discountName");
    // A table id that the menu does not list leaves order.table as it was; the booking still
    // loads.
    if (const auto tableId = json::opt<QString>(booking, "tableId"); tableId && pricing.menu) {
        const QList<MenuTable> &tables = pricing.menu->tables;
        const auto found = std::find_if(tables.cbegin(), tables.cend(),
                                        [&](const MenuTable &table) { return table.id == *tableId; });
        if (found != tables.cend())
            order.table = *found;
    }
    const Json none = Json::array();
    PreorderLines lines = PreorderLines::from(
        json::isAbsent(preorder, "lines") ? none : json::reqArray(preorder["lines"], "lines"), pricing);
    order.lines = std::move(lines.lines);
    // There must be a tab for the highest guest number used, or that guest's lines would have no
    // place in the panel: lines for guests 1 and 3 give three tabs.
    order.guestTabs = 1;
    for (const OrderLine &line : order.lines)
        order.guestTabs = std::max(order.guestTabs, line.guest);
    return lines.dropped;
}

} // namespace

// A hold has no booking form, so the order's display name serves as guestName, the phone is empty
// and the start is the moment of parking. Priority, delivery and channel go into the preorder,
// where fillFromHold() looks for them.
Json holdFields(const TillOrder &order, const QString &userId, const QDateTime &now)
{
    const QString language = currentLanguage();
    Json preorder = {
        {"clientId", json::fromQString(order.clientUuid)},
        {"lines", apiLines(order, language)},
        {"guests", order.guests},
        {"discountPercent", order.discountPercent},
        {"discountAmount", order.discountAmount ? Json(*order.discountAmount) : Json(nullptr)},
        {"discountName", optionalText(order.discountName)},
        {"priority", order.priority},
        {"total", order.total()},
    };
    if (order.delivery)
        preorder["delivery"] = order.delivery->toApi();
    if (order.source)
        preorder["channel"] = json::fromQString(*order.source);
    return {
        {"guestName",
         json::fromQString(order.displayName({.banquet = l().banquet, .orderNumber = l().orderNumber}))},
        {"guestPhone", ""},
        {"guests", order.guests},
        {"startsAt", iso(now)},
        {"tableId", tableIdOf(order.table)},
        {"preorder", std::move(preorder)},
        {"userId", json::fromQString(userId)},
    };
}

// Name, phone, table, note and start come from the banquet record, not from the order. The
// preorder has no priority, delivery or channel, and fillFromBanquet() reads none of them.
Json banquetFields(const TillOrder &order, const BanquetRecord &banquet, const QString &userId)
{
    Json preorder = {
        {"lines", apiLines(order, currentLanguage())},
        {"guests", order.guests},
        {"discountPercent", order.discountPercent},
        {"discountAmount", order.discountAmount ? Json(*order.discountAmount) : Json(nullptr)},
        {"discountName", optionalText(order.discountName)},
        {"total", order.total()},
    };
    // prepaidMethod goes out only from a prepayment of 1 minor unit up, because the record keeps a
    // chosen method even when nothing is paid.
    return {
        {"guestName", json::fromQString(banquet.name)},
        {"guestPhone", json::fromQString(banquet.phone)},
        {"guests", banquet.guests},
        {"startsAt", iso(banquet.startsAt)},
        {"tableId", tableIdOf(banquet.table)},
        {"note", banquet.note.isEmpty() ? Json(nullptr) : json::fromQString(banquet.note)},
        {"preorder", std::move(preorder)},
        {"prepaid", banquet.prepaid},
        {"prepaidMethod", banquet.prepaid >= 1 ? json::fromQString(banquet.prepaidMethod) : Json(nullptr)},
        {"userId", json::fromQString(userId)},
    };
}

Json preorderOf(const Json &booking)
{
    const Json &object = json::reqObject(booking, "reservation");
    if (json::isAbsent(object, "preorder"))
        return Json::object();
    return json::reqObject(object["preorder"], "preorder");
}

int fillFromHold(TillOrder &order, const Json &hold, const PricingContext &pricing)
{
    const Json preorder = preorderOf(hold);
    order.id = json::req<QString>(hold, "id");
    order.priority = json::optOr<bool>(preorder, "priority", false);
    order.source = json::opt<QString>(preorder, "channel");
    if (!json::isAbsent(preorder, "delivery")) {
        const Json &delivery = json::reqObject(preorder["delivery"], "delivery");
        DeliveryInfo info{.name = json::optOr<QString>(delivery, "name", {}),
                          .phone = json::optOr<QString>(delivery, "phone", {}),
                          .address = json::optOr<QString>(delivery, "address", {})};
        if (const auto at = json::opt<QString>(delivery, "at")) {
            // A time that cannot be parsed leaves info.at empty, which means as soon as possible,
            // and the rest of the delivery is kept.
            const QDateTime parsed = QDateTime::fromString(*at, Qt::ISODateWithMs);
            if (parsed.isValid())
                info.at = parsed.toLocalTime();
        }
        order.delivery = std::move(info);
    }
    return fillCommon(order, hold, preorder, pricing);
}

// Sets banquetId and leaves order.id untouched, whereas fillFromHold() sets order.id.
int fillFromBanquet(TillOrder &order, const Json &banquet, const PricingContext &pricing)
{
    const Json preorder = preorderOf(banquet);
    order.banquetId = json::req<QString>(banquet, "id");
    order.guestName = json::opt<QString>(banquet, "guestName");
    const double prepaid = json::optNum(banquet, "prepaid", 0);
    // Checked before rounding because llround() has no defined result outside its range; 9.0e18
    // lies just below the qint64 limit of about 9.22e18. NaN and infinity are refused here as
    // well.
    if (!std::isfinite(prepaid) || std::fabs(prepaid) >= 9.0e18)
        throw JsonShapeError("\"prepaid\": expected an amount");
    // Rounds to whole minor units, halves away from zero, so 1500.5 gives 1501. A negative amount
    // counts as nothing prepaid.
    order.prepaid = std::max<qint64>(0, std::llround(prepaid));
    return fillCommon(order, banquet, preorder, pricing);
}

} // namespace reservation

} // namespace velk::till
