/*
 * Turns one order's JSON into what a row shows: place, items, timing, status, payment and stripe.
 * Small lookup helpers sit under the row methods, so a missing or mistyped field mostly ends as
 * empty text, 0 or a default. Every method reads only the menu, language and moment given to the
 * constructor and changes none of them, so calls may come in any order. The timing result also
 * decides the stripe, and the money parsing feeds the payment line.
 */
#include "floor/board/order_row_text.h"

#include "core/menu/menu.h"
#include "core/menu/name_map.h"
#include "core/numbers/format.h"
#include "core/order_timing.h"
#include "floor/board/board_colours.h"
#include "i18n/l.h"
#include "i18n/orders_l.h"
#include "i18n/string_table.h"

#include <cmath>

namespace velk::floor {

namespace {

// The pointer leads into the given object, so it holds only while that object lives unchanged. A
// key whose value is JSON null still gives a pointer; callers that must treat null as absent go
// through rowPresent.
const Json *rowField(const Json &object, const char *key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Present and not null.
const Json *rowPresent(const Json &object, const char *key)
{
    const Json *value = rowField(object, key);
    return value && !value->is_null() ? value : nullptr;
}

QString rowText(const Json &object, const char *key)
{
    const Json *value = rowPresent(object, key);
    return value ? json::toText(*value) : QString();
}

} // namespace

// The currency is read from m_menu, not from the parameter, which has been moved from by then.
// This relies on m_menu being declared before m_currency in the class. Without a menu the currency
// is empty.
OrderRowText::OrderRowText(std::shared_ptr<const Menu> menu, QString language, QDateTime now)
    : m_menu(std::move(menu))
    , m_language(std::move(language))
    , m_now(std::move(now))
    , m_currency(m_menu ? m_menu->currency : QString())
{}

qint64 OrderRowText::money(const Json &value)
{
    if (!value.is_number())
        return 0;
    // Whole numbers skip the double path, which would lose digits above 2^53. An unsigned value
    // too large for qint64 is capped at INT64_MAX instead of wrapping to a negative amount.
    if (value.is_number_integer())
        return value.is_number_unsigned() ? qint64(std::min<quint64>(value.get<quint64>(), INT64_MAX))
                                          : value.get<qint64>();
    const double minor = value.get<double>();
    // llround has no defined result outside the qint64 range, so infinities, NaN and magnitudes
    // from 9.2e18 (just under 2^63) become 0 first. Below that, 2.5 gives 3 and -2.5 gives -3.
    if (!std::isfinite(minor) || std::abs(minor) >= 9.2e18)
        return 0;
    return std::llround(minor);
}

qint64 OrderRowText::money(const Json &object, const char *key)
{
    const Json *value = rowField(object, key);
    return value ? money(*value) : 0;
}

QString OrderRowText::nb(QString text)
{
    return text.replace(u' ', QChar(0x00A0));
}

QString OrderRowText::fmtRemain(double minutes)
{
    // Rounding to seconds comes before the split into minutes, so 1.999 minutes is 120 seconds and
    // reads "2:00", not "1:60".
    const qint64 seconds = std::llround(minutes * 60);
    // The sign is written apart from the figures because whole minutes alone would lose it: -0.5
    // minutes is -30 seconds, whose minute part is 0, yet it must read "-0:30".
    const qint64 whole = seconds < 0 ? -seconds : seconds;
    return (seconds < 0 ? QStringLiteral("-") : QString()) + QString::number(whole / 60) + u':' +
           QStringLiteral("%1").arg(whole % 60, 2, 10, QChar(u'0'));
}

QString OrderRowText::withAmount(const QString &text, qint64 minor)
{
    return fmt(text, {{QStringLiteral("amount"), figuresInSentence(nb(formatMoney(minor)))}});
}

QString OrderRowText::amount(qint64 minor) const
{
    // As formatMoneyWithCurrency isolates it, but the currency's space stays
    // when the menu names none.
    return figuresInSentence(formatMoney(minor) + u' ' + m_currency);
}

// The first match wins: table, delivery, takeaway, sales channel, then the no-table text. A
// delivery that came through an aggregator therefore reads as a delivery, and its channel has to
// be asked for separately.
QString OrderRowText::where(const Json &order) const
{
    if (rowPresent(order, "tableName"))
        return rowText(order, "tableName");
    if (rowPresent(order, "delivery"))
        return ordersL(m_language).delivery;
    if (const Json *takeaway = rowField(order, "takeaway");
        takeaway && takeaway->is_boolean() && takeaway->get<bool>())
        return ordersL(m_language).takeaway;
    if (std::optional<QString> label = channel(order))
        return *label;
    return l(m_language).noTable;
}

std::optional<QString> OrderRowText::channel(const Json &order) const
{
    const Json *source = rowPresent(order, "source");
    if (!source)
        return std::nullopt;
    const QString key = json::toText(*source);
    if (key == u"pos" || key == u"own_delivery")
        return std::nullopt;
    // The menu's own label goes before the built-in names, so a key listed in both shows the
    // menu's wording.
    if (m_menu) {
        for (const SalesAggregator &aggregator : m_menu->aggregators)
            if (aggregator.key == key)
                return aggregator.label;
    }
    // Serves keys the menu does not list, or all outside keys while there is no menu. A key
    // unknown here too still counts as an online order, so a new channel never passes for the
    // till's own.
    static const QList<std::pair<QString, QString>> builtIn = {
        {QStringLiteral("uzum_tezkor"), QStringLiteral("Uzum Tezkor")},
        {QStringLiteral("express24"), QStringLiteral("Express24")},
        {QStringLiteral("wolt"), QStringLiteral("Wolt")},
        {QStringLiteral("yandex_eats"), QStringLiteral("Yandex Eats")},
    };
    for (const auto &[known, label] : builtIn)
        if (known == key)
            return label;
    return ordersL(m_language).online;
}

QString OrderRowText::itemsLine(const Json &order) const
{
    const Json *items = rowField(order, "items");
    if (!items || !items->is_array())
        return {};
    QStringList parts;
    for (const Json &item : *items) {
        // Entries that are not objects are skipped before joining, so they leave no empty place
        // between commas.
        if (item.is_object())
            parts.append(itemText(item, true));
    }
    return parts.join(QStringLiteral(", "));
}

// A missing or non-numeric quantity counts as 1. The weight unit is passed on only when it is a
// string, and a portion below 1 is what brings the half mark.
QString OrderRowText::itemText(const Json &item, bool halfPortion) const
{
    const Json *quantity = rowField(item, "quantity");
    const double qty = quantity && quantity->is_number() ? quantity->get<double>() : 1;
    const Json *unit = rowField(item, "weightUnit");
    const std::optional<QString> weightUnit =
        unit && unit->is_string() ? std::optional(json::toText(*unit)) : std::nullopt;
    QString text = qtyPrefix(qty, weightUnit, units());
    if (const Json *portion = rowField(item, "portion");
        halfPortion && portion && portion->is_number() && portion->get<double>() < 1)
        text += QStringLiteral("½ ");
    const Json *name = rowField(item, "name");
    return text + (name ? NameMap::fromJson(*name).text(m_language) : QString());
}

// Works from minutes elapsed at m_now against the limits read from the order. The text is a
// countdown where one applies, otherwise the opening time, and stays empty when the order has
// neither.
RowTiming OrderRowText::timing(const Json &order) const
{
    const QDateTime created = OrderTiming::createdAt(order);
    const bool hasTime = created.isValid();
    const double elapsed = OrderTiming::elapsedMinutes(order, m_now);
    const OrderTiming limits = OrderTiming::of(order);
    RowTiming timing;
    timing.overdue = limits.overdue(elapsed);
    const bool warning = limits.warning(elapsed);
    // Order matters: an order with no expected time is grey whatever its age, and overdue is
    // tested before warning so that red wins when both hold.
    timing.colour = limits.expectedMinutes <= 0 ? boardColour::grey
                    : timing.overdue            ? boardColour::red
                    : warning                   ? boardColour::yellow
                                                : boardColour::green;
    // Goes negative past the limit: with a limit of 30 and 42.5 minutes elapsed it is -12.5, shown
    // as "-12:30". At -99 minutes or lower the countdown gives way to the opening time.
    const double remaining = limits.overdueLimit - elapsed;
    timing.countdown = limits.expectedMinutes > 0 && remaining > -99;
    // Figures keep their order in a right-to-left interface: "-7:00", never
    // "7:00-".
    if (timing.countdown) {
        timing.text = figuresInSentence(fmtRemain(remaining));
    } else if (hasTime) {
        // Both dates are compared in local time, so an order opened at 23:50 gains its "dd.MM"
        // prefix as soon as local midnight passes.
        const QDateTime local = created.toLocalTime();
        const QString clock = local.toString(QStringLiteral("HH:mm"));
        timing.text = figuresInSentence(local.date() == m_now.toLocalTime().date()
                                            ? clock
                                            : local.toString(QStringLiteral("dd.MM")) + u' ' + clock);
    }
    return timing;
}

BoardTag OrderRowText::statusTag(const Json &order) const
{
    const OrdersL &t = ordersL(m_language);
    const QString status = rowText(order, "status");
    if (status == u"new")
        return {QChar(boardIcon::receipt), t.statusNew, boardColour::blue};
    if (status == u"in_progress")
        return {QChar(boardIcon::flame), t.statusInProgress, boardColour::yellow};
    if (status == u"ready")
        return {QChar(boardIcon::readyCheck), t.statusReady, boardColour::green};
    // An unrecognised status is shown as it came, so a new one stays visible; a missing status
    // gives an empty label.
    return {QChar(boardIcon::question), status, boardColour::grey};
}

std::optional<QRgb> OrderRowText::stripe(const Json &order) const
{
    // Only a JSON true counts as priority; 1 or "true" does not. It is tested first, so a priority
    // order stays yellow even when overdue.
    if (const Json *priority = rowField(order, "priority");
        priority && priority->is_boolean() && priority->get<bool>())
        return boardColour::yellow;
    if (timing(order).overdue)
        return boardColour::red;
    return std::nullopt;
}

BoardTag OrderRowText::paymentLine(const Json &order) const
{
    const OrdersL &t = ordersL(m_language);
    // The presence of paidAt decides, not the amounts. Otherwise the due is total less prepaid:
    // 50000 and 20000 minor units leave 30000.
    if (rowPresent(order, "paidAt"))
        return {QChar(), t.paidOrder, boardColour::green};
    const qint64 due = money(order, "total") - money(order, "prepaid");
    return {QChar(), withAmount(t.toPay, due), boardColour::yellow};
}

UnitTexts OrderRowText::units() const
{
    const L &t = l(m_language);
    return {.kilogram = t.unitKg, .gram = t.unitG, .litre = t.unitL, .millilitre = t.unitMl};
}

// Empty means no menu or no such table. OrderSheet::of relies on this to tell whether the table
// can be found.
QString OrderRowText::tableName(const QString &tableId) const
{
    if (!m_menu)
        return {};
    for (const MenuTable &table : m_menu->tables)
        if (table.id == tableId)
            return table.name;
    return {};
}

// Two levels of absence: no result means the menu or the product is missing, while a product
// without a unit is one not sold by weight.
std::optional<OrderRowText::Product> OrderRowText::product(const QString &productId) const
{
    if (!m_menu)
        return std::nullopt;
    for (const MenuProduct &product : m_menu->products) {
        if (product.id == productId)
            return Product{product.label(m_language),
                           product.soldByWeight ? std::optional(saleUnit(product.unit)) : std::nullopt};
    }
    return std::nullopt;
}

} // namespace velk::floor
