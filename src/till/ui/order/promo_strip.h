#pragma once

#include "core/menu/menu.h"
#include "core/menu/menu_product.h"
#include "core/menu/menu_sales.h"
#include "core/order_model.h"
#include "kit/edge_fade_scroll.h"
#include "kit/screen_namespaces.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>

namespace velk::till {

class PromoChip;

// The promotions strip of the order panel: one row that scrolls sideways,
// first a hint chip for each gift the order has half reached, then an offer
// chip for each suggestion that fits the order. It takes no space when it
// has neither. Updated in place: a chip whose promotion and texts are
// unchanged stays the same widget.
class PromoStrip : public QWidget
{
    Q_OBJECT
public:
    using Apply = std::function<void(const MenuPromotion &promotion)>;

    // `background` is what the row's edges fade into.
    explicit PromoStrip(QColor background, QWidget *parent = nullptr);

    void setData(const TillOrder &order, const QList<MenuPromotion> &promotions, const Menu &menu,
                 const QString &language);
    // What a tap on an offer does (the till adds the promotion's lines).
    void setOnApply(Apply apply);

    const QList<PromoChip *> &chips() const { return m_chips; }
    EdgeFadeScroll *row() const { return m_row; }

private:
    struct Chip
    {
        QString promotionId;
        bool offer = false;
    };

    EdgeFadeScroll *m_row;
    QList<PromoChip *> m_chips;
    QList<Chip> m_keys; // the promotion each chip stands for
    QList<MenuPromotion> m_offers;
    Apply m_apply;
};

} // namespace velk::till
