/*
 * Paints one product row by hand: hover background, rule, price, then name. The price comes first
 * because its measured width decides how much room the name gets. Both ends are mirrored for
 * right-to-left layouts, and each text is measured with the same font it is drawn with.
 */
#include "till/ui/returns/return_product_delegate.h"

#include "kit/fonts.h"
#include "kit/theme.h"
#include "till/returns/return_product_list.h"

#include <QPainter>
#include <QStyle>
#include <QTextOption>

namespace velk::till {

void ReturnProductDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    painter->save();
    const QRect area = option.rect.adjusted(12, 0, -12, 0);
    // The highlight covers the full row, while the texts keep 12 pixels from both edges.
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(option.rect, rgba(palette::officeSurface));
    painter->setPen(rgba(palette::officeOutline));
    // The bottom of a QRect is its last pixel row, so the rule stays inside this row and the next
    // one does not paint over it.
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());

    // Prices read left to right in every language; the row's ends follow it.
    const QString price = index.data(ReturnProductList::PriceRole).toString();
    const QFont priceFont = kit::font(15, 500);
    painter->setFont(priceFont);
    painter->setPen(rgba(palette::officeText));
    const int priceWidth = QFontMetrics(priceFont).horizontalAdvance(price);
    // visualAlignment turns right into left for a right-to-left row. The text direction is set
    // apart from it, so mirroring moves the price without reordering its characters.
    const Qt::Alignment end = QStyle::visualAlignment(option.direction, Qt::AlignRight | Qt::AlignVCenter);
    QTextOption priceLayout(end);
    priceLayout.setTextDirection(Qt::LeftToRight);
    painter->drawText(QRectF(area), price, priceLayout);

    // In a row 400 wide the area is 376; a price of 60 takes 72 with its gap and leaves 304 for
    // the name. The cut is made on the side where the price stands.
    const QRect names = option.direction == Qt::RightToLeft ? area.adjusted(priceWidth + 12, 0, 0, 0)
                                                            : area.adjusted(0, 0, -(priceWidth + 12), 0);
    const QFont nameFont = kit::font(15, 400);
    painter->setFont(nameFont);
    const QString name = QFontMetrics(nameFont).elidedText(index.data(Qt::DisplayRole).toString(),
                                                           Qt::ElideRight, names.width());
    const Qt::Alignment start = QStyle::visualAlignment(option.direction, Qt::AlignLeft | Qt::AlignVCenter);
    painter->drawText(names, int(start), name);
    painter->restore();
}

// The fixed height makes all rows equal, as a view with uniform item sizes requires.
QSize ReturnProductDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), kRowHeight};
}

} // namespace velk::till
