/*
 * Builds everything the order panel shows from one set of inputs, as finished texts and flags.
 * OrderPanelView::of() works from top to bottom: tools, sales channels, summary, lines by guest,
 * then totals, with rowOf() making each line's row. The sequence of the appends is the sequence in
 * the lists, so moving a block moves what the cashier sees. Nothing is kept between calls and the
 * order is only read, so any change to it needs a new view.
 */
#include "till/order/order_panel_view.h"

#include "core/numbers/format.h"
#include "core/numbers/money_text.h"
#include "i18n/aggregators_l.h"
#include "i18n/l.h"
#include "i18n/string_table.h"
#include "i18n/till_money_l.h"
#include "till/order/order_choice_texts.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velk::till {

namespace {

constexpr QChar kMinus{0x2212};

// An amount taken off a total; nothing taken off reads "0", never "−0".
QString minus(qint64 amount)
{
    return amount < 1 ? formatMoney(0) : kMinus + formatMoney(amount);
}

QString hoursMinutes(const QDateTime &moment)
{
    return moment.toLocalTime().toString(u"HH:mm"_s);
}

} // namespace

// Formats one line. Fields that do not apply stay at their defaults, so an empty text means there
// is nothing to show.
OrderPanelView::LineRow OrderPanelView::rowOf(const OrderLine &line, bool selected, const QString &language)
{
    LineRow row;
    row.id = line.id;
    row.weighed = line.weight.has_value();
    // A weighed line has qty 1 whatever its weight, so its quantity text stays empty and
    // row.weight tells the amount instead.
    if (!row.weighed)
        row.qty = QString::number(line.qty);
    row.title = line.title(language);
    const qint64 unit = line.unitPrice();
    if (line.weight) {
        const QString sale = saleUnit(line.product.unit);
        row.weight = formatWeight(sale, *line.weight) + u' ' +
                     unitLabel(sale, {l().unitKg, l().unitG, l().unitL, l().unitMl}) + u" × "_s +
                     formatMoney(unit) + u" = "_s + formatMoney(line.amountAt(unit));
    }
    QStringList details;
    for (const ModifierOption &option : line.modifiers)
        details.append(option.label(language));
    if (line.note)
        details.append(u"«"_s + *line.note + u"»"_s);
    row.details = details.join(u", "_s);
    if (line.discountPercent > 0)
        row.discount = kMinus + QString::number(line.discountPercent) + u'%';
    // A promotion takes precedence: a line that has one does not name its price rule.
    if (line.priceRule && !line.promotionId)
        row.priceRule = fmt(tillMoneyL().priceRule, {{u"name"_s, line.priceRule->name}});
    if (line.promotionId) {
        row.gift = line.promotionKind == u"gift";
        row.promotion = (row.gift ? l().gift : l().promo) + u" · "_s + line.promotionName.value_or(QString());
    }
    if (line.course)
        row.course = courseLabel(*line.course);
    const qint64 saved = line.promoSavings();
    // With no discount and no saving a single price is enough. Otherwise the struck price adds the
    // promotion's saving back: an amount of 10000 with 2000 saved strikes 12000, next to the net
    // total. A discount alone strikes the plain amount.
    if (line.discountPercent == 0 && saved < 1) {
        row.amount = formatMoney(line.amountAt(unit));
    } else {
        row.struck = formatMoney(line.amountAt(unit) + saved);
        row.amount = formatMoney(line.netTotal());
    }
    row.selected = selected;
    return row;
}

OrderPanelView OrderPanelView::of(const Inputs &in)
{
    // in.order must not be null.
    const TillOrder &order = *in.order;
    OrderPanelView view;

    // ---- tools ----
    view.tools.append({.tool = Tool::Guest, .label = l().guest});
    view.tools.append({.tool = Tool::Course,
                       .label = in.currentCourse ? courseLabel(*in.currentCourse) : l().rightAway,
                       .highlighted = in.currentCourse.has_value()});
    if (in.hasTables)
        view.tools.append({.tool = Tool::Table,
                           .label = order.table ? order.table->name : l().table,
                           .highlighted = order.table.has_value(),
                           .enabled = in.tablePicker});
    if (in.loyaltyOn) {
        // A customer without a name still highlights the tool, but it keeps the general loyalty
        // label so the button is never blank.
        const bool named = order.customer && order.customer->name && !order.customer->name->isEmpty();
        view.tools.append({.tool = Tool::Loyalty,
                           .label = named ? *order.customer->name : l().loyalty,
                           .highlighted = order.customer.has_value()});
    }
    view.tools.append({.tool = Tool::Mix, .label = u"MIX"_s});
    view.tools.append({.tool = Tool::Hold, .label = l().hold, .enabled = !order.isEmpty()});

    // ---- channel ----
    if (!in.aggregators.isEmpty()) {
        view.channelCaption = aggregatorsL().channel;
        // Direct is selected only when the order has no source. A source that is not among the
        // aggregators therefore leaves no channel selected, rather than passing for a direct sale.
        view.channels.append({.objectName = u"channel-direct"_s,
                              .label = aggregatorsL().direct,
                              .selected = !order.source.has_value()});
        for (const SalesAggregator &aggregator : in.aggregators)
            view.channels.append({.objectName = u"channel-"_s + aggregator.key,
                                  .label = aggregator.label,
                                  .key = aggregator.key,
                                  .selected = order.source == aggregator.key});
    }

    // ---- summary ----
    view.orderName = order.displayName({l().banquet, l().orderNumber});
    view.metas.append({.icon = MetaIcon::Clock, .text = hoursMinutes(order.createdAt)});
    view.metas.append({.icon = MetaIcon::Badge, .text = in.cashierName});
    if (order.table)
        view.metas.append({.icon = MetaIcon::Table, .text = order.table->name});
    view.metas.append(
        {.icon = MetaIcon::People, .text = QString::number(order.guests), .action = MetaAction::GuestCount});
    if (order.customer)
        view.metas.append({.icon = MetaIcon::Gift,
                           .text = formatMoney(order.customer->bonusBalance),
                           .action = MetaAction::Loyalty});
    if (order.priority)
        view.metas.append({.text = l().outOfTurnBadge, .priority = true});
    if (order.delivery) {
        QString text = order.delivery->address;
        if (order.delivery->at)
            text += u" · "_s + hoursMinutes(*order.delivery->at);
        view.metas.append({.icon = MetaIcon::Delivery, .text = text});
    }
    view.clearable = !order.isEmpty();

    // ---- lines ----
    const auto rows = [&](int guest, bool all) {
        for (const OrderLine &line : order.lines) {
            if (all || line.guest == guest)
                view.entries.append({.line = rowOf(line, in.selectedLine == line.id, in.language)});
        }
    };
    // One tab needs no headers. From two up, lines are grouped under their guest and keep their
    // order within the group. This relies on guestTabs being at least the highest line.guest,
    // since a line beyond it would get no row.
    if (order.guestTabs >= 2) {
        for (int guest = 1; guest <= order.guestTabs; ++guest) {
            const bool hasLines = std::any_of(order.lines.cbegin(), order.lines.cend(),
                                              [&](const OrderLine &line) { return line.guest == guest; });
            GuestHeader header{.guest = guest,
                               .title = fmt(l().guestN, {{u"n"_s, QString::number(guest)}}),
                               .current = guest == in.currentGuest,
                               .closable = !hasLines};
            // Being current outranks being empty: a current guest without lines is told that items
            // go here, yet can still be closed.
            if (header.current)
                header.note = l().itemsGoHere;
            else if (!hasLines)
                header.note = l().emptyGuest;
            view.entries.append({.header = header});
            rows(guest, false);
        }
    } else {
        rows(0, true);
    }
    if (order.isEmpty())
        view.emptyText = l().emptyCheck;

    // ---- totals ----
    const qint64 savings = order.promoSavings();
    const qint64 discount = order.discount();
    // With promotion savings the full subtotal comes first, so the promotion rows below it can be
    // read as deductions from it.
    if (savings > 0) {
        view.totals.append({.kind = TotalKind::Subtotal,
                            .label = l().subtotal,
                            .amount = formatMoney(order.fullSubtotal())});
        for (const AppliedPromotion &promotion : order.appliedPromotions())
            view.totals.append({.kind = TotalKind::Promotion,
                                .label = l().promo + u": "_s + promotion.name,
                                .amount = minus(promotion.saved)});
    }
    // The preset's name is used only while it takes something off. Otherwise a set percent is
    // named, provided no fixed amount is set; a fixed amount without a name keeps the plain label.
    QString discountLabel = l().discount;
    if (order.discountName && discount >= 1)
        discountLabel = *order.discountName;
    else if (!order.discountAmount && order.discountPercent >= 1)
        discountLabel = fmt(l().discountPct, {{u"pct"_s, QString::number(order.discountPercent)}});
    view.totals.append({.kind = TotalKind::Discount, .label = discountLabel, .amount = minus(discount)});
    // Here the subtotal follows the discount row. The savings == 0 condition keeps it from
    // appearing twice, and with neither savings nor discount there is no subtotal row at all.
    if (discount > 0 && savings == 0)
        view.totals.append(
            {.kind = TotalKind::Subtotal, .label = l().subtotal, .amount = formatMoney(order.subtotal())});
    const qint64 total = order.total();
    // The deposit shown never exceeds the total: 50000 prepaid on a total of 30000 reads as 30000.
    // The inner max keeps the upper bound from dropping below 0, which std::clamp requires.
    if (order.prepaid > 0)
        view.totals.append(
            {.kind = TotalKind::Deposit,
             .label = l().depositPaid,
             .amount = minus(std::clamp<qint64>(order.prepaid, 0, std::max<qint64>(total, 0)))});
    view.totalLabel = l().total;
    view.total = formatMoneyWithCurrency(total, in.currency);

    // A selected id is not enough, since its line may have left the order; the actions show only
    // while that line is still in the list.
    view.lineActions =
        in.selectedLine && std::any_of(order.lines.cbegin(), order.lines.cend(),
                                       [&](const OrderLine &line) { return line.id == *in.selectedLine; });
    return view;
}

} // namespace velk::till
