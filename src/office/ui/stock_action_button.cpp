/*
 * Builds a tappable row out of labels in a layout and paints only the rounded background behind
 * them. The labels let the mouse through, so the whole surface acts as one button, and the pressed
 * state shows in the fill alone.
 */
#include "office/ui/stock_action_button.h"

#include "kit/icons.h"
#include "kit/plain_label.h"
#include "kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace velk::office {

namespace {

constexpr int kCircle = 40;

} // namespace

StockActionButton::StockActionButton(QChar icon, const QString &caption, const QString &hint, QRgb colour,
                                     QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setFocusPolicy(Qt::StrongFocus);
    // The caption is drawn by a child label and the button's own text stays unset, so assistive
    // tools need the name given here.
    setAccessibleName(caption);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    QLabel *glyph = iconLabel(icon, 22, colour, this);
    glyph->setFixedSize(kCircle, kCircle);
    glyph->setAlignment(Qt::AlignCenter);
    // A radius of half the side, 20 of 40 pixels, turns the square label into a circle. HexArgb
    // keeps the alpha of the tint, which a plain colour name would drop.
    glyph->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;")
                             .arg(atPercent(colour, 18).name(QColor::HexArgb))
                             .arg(kCircle / 2));
    row->addWidget(glyph);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_caption = wrappedLabel(caption, 15, 600, palette::officeText, this);
    m_hint = wrappedLabel(hint, 12, 400, palette::officeSecondary, this);
    texts->addWidget(m_caption);
    texts->addWidget(m_hint);
    // The stretch gives the texts all spare width and pushes the chevron to the far end.
    row->addLayout(texts, 1);
    // The chevron points where reading goes on.
    QLabel *chevron = iconLabel(layoutDirection() == Qt::RightToLeft ? icon::chevronLeft : icon::chevronRight,
                                22, palette::officeSecondary, this);
    row->addWidget(chevron);
    for (QLabel *label : {glyph, m_caption, m_hint, chevron})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StockActionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRoundedFill(painter, this, isDown() ? palette::officeOutline : palette::officePage, 12);
}

} // namespace velk::office
