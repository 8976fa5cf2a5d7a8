/*
 * Paints one receipt row with plain QPainter calls, taking its content from the roles of
 * ReceiptRowList. Space is handed out from the row's end inwards: the chevron first, then the
 * amount at its full measured width, and what is left goes to the number with the time and to the
 * fiscal line under them. Each area is cut from an earlier one, so the order of the steps in
 * paint() matters. Right-to-left rows mirror the places by hand, while the figures keep their own
 * direction. The static helpers turn a fiscal kind into the chip's colour and icon.
 */
#include "till/ui/receipts/receipt_row_delegate.h"

#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/theme.h"
#include "till/receipts/receipt_row_list.h"

#include <QPainter>
#include <QStyle>
#include <QTextOption>

namespace velk::till {

namespace {

using Fiscal = ReceiptRowList::Fiscal;

constexpr int kSide = 16;
constexpr int kGap = 12;
constexpr qreal kChevronPx = 22;
constexpr qreal kChipIconPx = 14;

// Numbers, times and amounts read left to right in every language; only
// their places follow the interface.
void drawLtr(QPainter *painter, const QRect &area, const QString &text, Qt::Alignment alignment)
{
    QTextOption layout(alignment);
    // Callers pass an alignment already resolved to a real side, and a left-to-right option leaves
    // that side as it is.
    layout.setTextDirection(Qt::LeftToRight);
    layout.setWrapMode(QTextOption::NoWrap);
    painter->drawText(QRectF(area), text, layout);
}

} // namespace

QRgb ReceiptRowDelegate::fiscalColour(int fiscal)
{
    // An int that matches no case leaves the switch and gets the same neutral colour as Other;
    // fiscalGlyph() falls back in the same way.
    switch (Fiscal(fiscal)) {
    case Fiscal::Sent:
        return 0xFF30D158;
    case Fiscal::Pending:
        return 0xFFFFD60A;
    case Fiscal::Failed:
        return 0xFFFF453A;
    case Fiscal::Other:
        break;
    }
    return palette::officeSecondary;
}

QChar ReceiptRowDelegate::fiscalGlyph(int fiscal)
{
    switch (Fiscal(fiscal)) {
    case Fiscal::Sent:
        return kit::icon::checkCircleOutline;
    case Fiscal::Pending:
        return kit::icon::schedule;
    case Fiscal::Failed:
        return kit::icon::errorOutline;
    case Fiscal::Other:
        break;
    }
    return kit::icon::infoOutline;
}

void ReceiptRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    // The view may use one painter for row after row, so the pen, font and hints changed here are
    // put back at the end.
    painter->save();
    painter->setRenderHint(QPainter::TextAntialiasing);
    const bool rtl = option.direction == Qt::RightToLeft;
    const QRect area = option.rect.adjusted(kSide, 0, -kSide, 0);
    // The highlight goes down first, or it would cover the rule. Both span the whole row, while
    // the content keeps to the inset area.
    if (option.state & (QStyle::State_MouseOver | QStyle::State_Sunken))
        painter->fillRect(option.rect, rgba(palette::officeSurface));
    painter->setPen(rgba(palette::officeOutline));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());

    const Qt::Alignment start = QStyle::visualAlignment(option.direction, Qt::AlignLeft | Qt::AlignVCenter);
    const Qt::Alignment end = QStyle::visualAlignment(option.direction, Qt::AlignRight | Qt::AlignVCenter);

    // The chevron at the very end, then the amount before it.
    const QFont chevronFont = kit::iconFont(kChevronPx);
    const int chevronWidth = int(kChevronPx);
    // QRect::right() is the last pixel inside, hence the + 1: in a left-to-right row 400 wide from
    // x = 0, area runs from 16 to 383 and the chevron from 362 to 383. The amount then ends at
    // 357, leaving 4 pixels between them.
    const QRect chevron =
        rtl ? QRect(area.left(), area.top(), chevronWidth, area.height())
            : QRect(area.right() - chevronWidth + 1, area.top(), chevronWidth, area.height());
    painter->setFont(chevronFont);
    painter->setPen(rgba(palette::officeSecondary));
    painter->drawText(chevron, Qt::AlignCenter,
                      QString(rtl ? kit::icon::chevronLeft : kit::icon::chevronRight));

    const QString amount = index.data(ReceiptRowList::AmountRole).toString();
    const QFont amountFont = kit::font(16, 600);
    const int amountWidth = QFontMetrics(amountFont).horizontalAdvance(amount);
    const QRect amountArea =
        rtl ? area.adjusted(chevronWidth + 4, 0, 0, 0) : area.adjusted(0, 0, -(chevronWidth + 4), 0);
    painter->setFont(amountFont);
    painter->setPen(rgba(palette::officeText));
    drawLtr(painter, amountArea, amount, end);

    // The amount is not shortened: a long one narrows this area, and the number and the fiscal
    // text are elided to fit.
    const QRect texts = rtl ? amountArea.adjusted(amountWidth + kGap, 0, 0, 0)
                            : amountArea.adjusted(0, 0, -(amountWidth + kGap), 0);
    const QVariant fiscal = index.data(ReceiptRowList::FiscalRole);
    const int mid = area.top() + area.height() / 2;
    // In a row 68 high from y = 0, mid is 34: the first line covers 8 to 35 and the second 36 to
    // 58, so they do not overlap. Without a fiscal value the number has the full height and sits
    // centred.
    const QRect firstLine =
        fiscal.isValid() ? QRect(texts.left(), area.top() + 8, texts.width(), mid - area.top() - 6) : texts;

    // "№ 12" and, a gap after it, "14:05".
    const QString number = index.data(ReceiptRowList::NumberRole).toString();
    const QString time = index.data(ReceiptRowList::TimeRole).toString();
    const QFont numberFont = kit::font(16, 600);
    const QFontMetrics numberMetrics(numberFont);
    const QString shownNumber = numberMetrics.elidedText(number, Qt::ElideRight, firstLine.width());
    painter->setFont(numberFont);
    painter->setPen(rgba(palette::officeText));
    drawLtr(painter, firstLine, shownNumber, start);
    if (!time.isEmpty()) {
        // Measured on the text as drawn, after eliding, so the time follows what is really shown.
        const int numberWidth = numberMetrics.horizontalAdvance(shownNumber) + kGap;
        const QRect timeArea =
            rtl ? firstLine.adjusted(0, 0, -numberWidth, 0) : firstLine.adjusted(numberWidth, 0, 0, 0);
        painter->setFont(kit::font(14, 400));
        painter->setPen(rgba(palette::officeSecondary));
        drawLtr(painter, timeArea, time, start);
    }

    if (fiscal.isValid()) {
        const QRgb colour = fiscalColour(fiscal.toInt());
        const QRect secondLine(texts.left(), mid + 2, texts.width(), area.bottom() - mid - 10);
        const int iconWidth = int(kChipIconPx) + 4;
        const QRect icon =
            rtl ? QRect(secondLine.right() - iconWidth + 1, secondLine.top(), iconWidth, secondLine.height())
                : QRect(secondLine.left(), secondLine.top(), iconWidth, secondLine.height());
        painter->setPen(rgba(colour));
        painter->setFont(kit::iconFont(kChipIconPx));
        painter->drawText(icon, Qt::AlignVCenter | Qt::AlignLeft, QString(fiscalGlyph(fiscal.toInt())));
        const QRect label =
            rtl ? secondLine.adjusted(0, 0, -iconWidth - 2, 0) : secondLine.adjusted(iconWidth + 2, 0, 0, 0);
        const QFont chipFont = kit::font(13, 500);
        painter->setFont(chipFont);
        const QString text = QFontMetrics(chipFont).elidedText(
            index.data(ReceiptRowList::FiscalTextRole).toString(), Qt::ElideRight, label.width());
        painter->drawText(label, int(start), text);
    }
    painter->restore();
}

QSize ReceiptRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The height must not depend on the index, because the list is set to uniform item sizes.
    return {option.rect.width(), kRowHeight};
}

} // namespace velk::till
