/*
 * Draws one choosable row as a card: child labels supply the badge, caption and check, and
 * paintEvent() lays the fill and outline beneath them. setSelected() stores the flag that
 * paintEvent() reads, restyles the labels and asks for a repaint, and the constructor ends with it
 * so a new button starts unselected. A click does not select by itself here; the owner calls
 * setSelected().
 */
#include "office/ui/stock_type_button.h"

#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/plain_label.h"
#include "kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace velk::office {

namespace {

constexpr int kBadge = 30;

} // namespace

StockTypeButton::StockTypeButton(QChar icon, const QString &caption, QRgb colour, QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(caption);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(10);
    QLabel *badge = iconLabel(icon, 18, colour, this);
    badge->setFixedSize(kBadge, kBadge);
    badge->setAlignment(Qt::AlignCenter);
    // Half of the 30 pixel badge is a radius of 15, which rounds the square into a circle.
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;")
                             .arg(atPercent(colour, 18).name(QColor::HexArgb))
                             .arg(kBadge / 2));
    row->addWidget(badge);
    m_caption = plainLabel(caption, 15, 500, palette::officeText, this);
    row->addWidget(m_caption, 1);
    m_check = iconLabel(kit::icon::check, 20, palette::accent, this);
    row->addWidget(m_check);
    // Presses go straight to the button, wherever on the row they land.
    for (QLabel *label : {badge, m_caption, m_check})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setSelected(false);
}

void StockTypeButton::setSelected(bool selected)
{
    m_selected = selected;
    setChecked(selected);
    setLabelColour(m_caption, selected ? palette::accent : palette::officeText);
    kit::setFont(m_caption, 15, selected ? 700 : 500);
    // Keep the check's room so the caption does not move when chosen.
    m_check->setText(selected ? QString(kit::icon::check) : QString());
    m_check->setFixedWidth(20);
    update();
}

void StockTypeButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRoundedFill(painter, this, isDown() ? palette::officeOutline : palette::officeSurface, 12);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = m_selected ? 2 : 1;
    painter.setPen(QPen(
        m_selected ? QColor::fromRgba(palette::accent) : QColor::fromRgba(palette::officeOutline), width));
    painter.setBrush(Qt::NoBrush);
    // A stroke is centred on its path, so the rectangle shrinks by half the pen: 1 on each side
    // when selected, 0.5 otherwise. The whole line then stays inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2), 12, 12);
}

} // namespace velk::office
