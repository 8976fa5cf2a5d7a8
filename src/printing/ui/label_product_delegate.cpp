/*
 * Paints a row of the product list and fixes its height. The price is measured and drawn first,
 * because the name and barcode get the width it leaves. The highlight follows the id given to
 * `setSelectedId`, not the view's own selection, so the view has to be repainted when that id
 * changes.
 */
#include "printing/ui/label_product_delegate.h"

#include "core/numbers/format.h"
#include "kit/fonts.h"
#include "kit/theme.h"
#include "printing/label_product_list.h"

#include <QPainter>
#include <QTextOption>

namespace velk::printing {

void LabelProductDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    painter->save();
    const QRect area = option.rect.adjusted(12, 0, -12, 0);
    if (index.data(LabelProductList::ProductRole).toString() == m_selectedId)
        painter->fillRect(option.rect, rgba(palette::officeSurface));
    painter->setPen(rgba(palette::officeOutline));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());

    // The price at the row's end, its figures left to right in every
    // language: read right to left, "12 000" came out as "000 12".
    const bool rtl = option.direction == Qt::RightToLeft;
    const QString price = formatMoney(index.data(LabelProductList::PriceRole).toLongLong());
    QFont priceFont = kit::font(15, 500);
    painter->setFont(priceFont);
    painter->setPen(rgba(palette::officeText));
    const int priceWidth = QFontMetrics(priceFont).horizontalAdvance(price);
    // AlignAbsolute keeps left and right as physical sides, so the forced left-to-right text
    // direction does not move the price off the row's end.
    QTextOption figures(Qt::AlignAbsolute | Qt::AlignVCenter | (rtl ? Qt::AlignLeft : Qt::AlignRight));
    figures.setTextDirection(Qt::LeftToRight);
    figures.setWrapMode(QTextOption::NoWrap);
    painter->drawText(QRectF(area), price, figures);

    // Reserves the price and a 12 px gap on the price's side. In a 400 px row the area is 376, and
    // a 60 px price leaves 304 for the name.
    const QRect texts =
        rtl ? area.adjusted(priceWidth + 12, 0, 0, 0) : area.adjusted(0, 0, -(priceWidth + 12), 0);
    const QVariant code = index.data(LabelProductList::BarcodeRole);
    const QFont nameFont = kit::font(15, 400);
    painter->setFont(nameFont);
    const QString name = QFontMetrics(nameFont).elidedText(index.data(Qt::DisplayRole).toString(),
                                                           Qt::ElideRight, texts.width());
    if (code.isNull()) {
        painter->drawText(texts, Qt::AlignLeft | Qt::AlignVCenter, name);
    } else {
        // In a 60 px row the name sits at the bottom of a 22 px band starting at 8, and the
        // barcode at the top of a 20 px band starting at 31, so the two meet around the middle.
        const QRect top(texts.left(), texts.top() + 8, texts.width(), texts.height() / 2 - 8);
        const QRect bottom(texts.left(), texts.center().y() + 2, texts.width(), texts.height() / 2 - 10);
        painter->drawText(top, Qt::AlignLeft | Qt::AlignBottom, name);
        painter->setFont(kit::font(13, 400));
        painter->setPen(rgba(palette::officeSecondary));
        painter->drawText(bottom, Qt::AlignLeft | Qt::AlignTop, code.toString());
    }
    painter->restore();
}

QSize LabelProductDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), kRowHeight};
}

} // namespace velk::printing
