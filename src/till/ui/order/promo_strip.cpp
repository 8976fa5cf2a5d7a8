/*
 * Turns an order and the menu's promotions into a row of chips. setData() first lists a key and a
 * content for each wanted chip, hints before offers, then finds or creates a widget for each key
 * and passes the row a new list only if the widgets or their order changed. m_chips and m_keys are
 * parallel and are replaced together at the end, as the next call matches against them. A tap
 * looks its promotion up by id in m_offers and hands it to the callback.
 */
#include "till/ui/order/promo_strip.h"

#include "core/numbers/format.h"
#include "i18n/l.h"
#include "i18n/string_table.h"
#include "till/order/promotions.h"
#include "till/ui/order/promo_chip.h"

#include <QHash>
#include <QVBoxLayout>

#include <limits>

namespace velk::till {

namespace {

constexpr int kChipGap = 8;

// Adds without wrapping. Two numbers overflow only when they have the same sign, so the sign of b
// tells which limit was passed: the maximum plus 1 stays the maximum.
qint64 saturatingAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

} // namespace

PromoStrip::PromoStrip(QColor background, QWidget *parent)
    : QWidget(parent)
    , m_row(new EdgeFadeScroll({}, background, false, this))
{
    m_row->setSpacing(kChipGap);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_row);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Hidden until setData() has chips to show.
    hide();
}

void PromoStrip::setOnApply(Apply apply)
{
    m_apply = std::move(apply);
}

void PromoStrip::setData(const TillOrder &order, const QList<MenuPromotion> &promotions, const Menu &menu,
                         const QString &language)
{
    // A product that the menu lacks counts as 0.
    const auto basePrice = [&](const QString &productId) {
        const MenuProduct *product = menu.product(productId);
        return product ? product->basePrice : qint64(0);
    };

    QList<Chip> keys;
    QList<PromoChip::Content> contents;
    for (const GiftHint &hint : giftHints(order, promotions)) {
        keys.append({hint.promo.id, false});
        contents.append(
            {.offer = false,
             .title = hint.promo.name,
             .body = fmt(l(language).giftHint, {{QStringLiteral("sum"), formatMoney(hint.missing)}})});
    }
    // Kept in a member because the tap handlers search it after this call has returned.
    m_offers = visiblePromotions(promotions, cartProductIds(order));
    for (const MenuPromotion &offer : m_offers) {
        qint64 price = 0;
        for (const PromotionLine &line : promotionLines(offer, basePrice))
            price = saturatingAdd(price, line.price);
        const MenuProduct *reward = offer.rewardProductId ? menu.product(*offer.rewardProductId) : nullptr;
        keys.append({offer.id, true});
        contents.append({.offer = true,
                         .title = offer.name,
                         .body = reward ? reward->label(language) : QString(),
                         .price = formatMoney(price)});
    }

    // Chips of the same promotion are kept and only their texts change.
    QList<PromoChip *> chips;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        PromoChip *chip = nullptr;
        // The offer flag is part of the match, so a promotion that turns from hint to offer gets a
        // new widget. A widget already taken in this pass is passed over, so that two equal keys
        // never share one.
        for (qsizetype j = 0; j < m_keys.size() && !chip; ++j) {
            if (m_keys[j].promotionId == keys[i].promotionId && m_keys[j].offer == keys[i].offer &&
                !chips.contains(m_chips[j]))
                chip = m_chips[j];
        }
        if (chip) {
            chip->setContent(contents[i]);
        } else {
            // Has no parent yet. A new widget makes `chips` differ from m_chips, so setChildren()
            // below is sure to receive it.
            chip = new PromoChip(contents[i]);
        }
        if (keys[i].offer) {
            const QString id = keys[i].promotionId;
            // Captures the id and not a reference into m_offers, whose elements are replaced by
            // the next setData().
            chip->setOnTap([this, id] {
                for (const MenuPromotion &offer : m_offers) {
                    if (offer.id == id && m_apply) {
                        // Copies: applying rebuilds the strip, offers included.
                        const MenuPromotion chosen = offer;
                        const Apply apply = m_apply;
                        apply(chosen);
                        // Leaves at once: m_offers may have been replaced during the call, and the
                        // loop must not go on over it.
                        return;
                    }
                }
            });
        } else {
            chip->setOnTap({});
        }
        chips.append(chip);
    }
    if (chips != m_chips)
        m_row->setChildren(QList<QWidget *>(chips.cbegin(), chips.cend()));
    m_chips = chips;
    m_keys = keys;
    setVisible(!chips.isEmpty());
}

} // namespace velk::till
