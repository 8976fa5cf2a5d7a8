/*
 * Holds two widgets in one box layout whose direction follows the card's width. Each resize runs
 * arrange(), which touches the layout only when the arrangement really changes.
 */
#include "office/ui/draft_header_card.h"

#include "kit/theme.h"

#include <QBoxLayout>
#include <QPainter>

namespace velk::office {

DraftHeaderCard::DraftHeaderCard(QWidget *supplier, QWidget *note, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("draftHeader"));
    m_row = new QBoxLayout(QBoxLayout::TopToBottom, this);
    m_row->setContentsMargins(kPadding, kPadding, kPadding, 0);
    m_row->setSpacing(0);
    m_row->addWidget(supplier, 2);
    m_row->addWidget(note, 3);
    // Ignored takes the cells' own width hints out of the sharing, so the 2 to 3 stretch alone
    // sets their widths.
    for (QWidget *cell : {supplier, note}) {
        QSizePolicy policy = cell->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        cell->setSizePolicy(policy);
    }
}

bool DraftHeaderCard::isSideBySide() const
{
    return m_row->direction() == QBoxLayout::LeftToRight;
}

void DraftHeaderCard::arrange(int width)
{
    // Both side paddings come off first: a card 672 wide leaves 640 and goes side by side, one of
    // 671 stays stacked.
    const bool side = width - 2 * kPadding >= kSideBySideWidth;
    if (side == isSideBySide())
        return;
    m_row->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_row->setSpacing(side ? 24 : 0);
}

void DraftHeaderCard::resizeEvent(QResizeEvent *event)
{
    arrange(width());
    QWidget::resizeEvent(event);
}

void DraftHeaderCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRoundedFill(painter, this, palette::officeSurface, 12);
}

} // namespace velk::office
