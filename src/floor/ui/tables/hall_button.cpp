/*
 * Paints a rounded button with a wrapped label above a count, and derives its height from the
 * width it is given. labelRoom and shownLabel serve both heightForWidth and paintEvent, so the
 * label that is measured is the one that is painted. The background is always drawn from m_colour,
 * which setData either fades through m_fade or sets at once.
 */
#include "floor/ui/tables/hall_button.h"

#include "kit/fonts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QVariantAnimation>

namespace velk::floor {

namespace {

constexpr int kHbSide = 8;
constexpr int kHbTopBottom = 10;
constexpr int kHbMinHeight = 64;
constexpr int kHbGap = 2;
constexpr int kHbMaxLines = 4;
const QColor kHbSelected(0x00, 0x71, 0xE3);
const QColor kHbIdle(0x78, 0x78, 0x80, 87); // 34 %

QFont hbCountFont()
{
    return kit::font(14, 600);
}

} // namespace

HallButton::HallButton(QWidget *parent)
    : QAbstractButton(parent)
    , m_colour(kHbIdle)
{
    kit::setFont(this, 16, 700);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    m_fade = new QVariantAnimation(this);
    m_fade->setDuration(200);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_colour = value.value<QColor>();
        update();
    });
}

// Returns early when nothing changed, so a repeated refresh neither repaints nor restarts a
// running fade.
void HallButton::setData(const QString &label, const QString &count, bool selected)
{
    if (label == text() && count == m_count && selected == m_selected)
        return;
    // Only the label can change the height; the count takes one line whatever it says.
    const bool grows = label != text();
    setText(label);
    m_count = count;
    if (selected != m_selected) {
        m_selected = selected;
        m_fade->stop();
        // Starts from the colour shown now, not from the idle or selected one, so a change in the
        // middle of a fade turns back without a jump.
        m_fade->setStartValue(m_colour);
        m_fade->setEndValue(selected ? kHbSelected : kHbIdle);
        // Not yet on screen: no fade to watch.
        if (isVisible())
            m_fade->start();
        else
            m_colour = selected ? kHbSelected : kHbIdle;
    }
    if (grows)
        updateGeometry();
    update();
}

QSize HallButton::sizeHint() const
{
    return {150, heightForWidth(150)};
}

QRect HallButton::labelRoom(int width) const
{
    return QRect(kHbSide, kHbTopBottom, std::max(1, width - 2 * kHbSide),
                 QFontMetrics(font()).height() * kHbMaxLines);
}

// Shortens the label from its end until it fits in four lines. The ellipsis is measured along with
// the text because it can itself push a word onto a new line. The loop stops at one character, so
// it ends even at a width where nothing fits.
QString HallButton::shownLabel(int width) const
{
    const QFontMetrics metrics(font());
    const QRect room = labelRoom(width);
    const int most = kHbMaxLines * metrics.height();
    QString shown = text();
    if (metrics.boundingRect(room, Qt::TextWordWrap, shown).height() <= most)
        return shown;
    while (shown.size() > 1 &&
           metrics.boundingRect(room, Qt::TextWordWrap, shown + QChar(0x2026)).height() > most)
        shown.chop(1);
    return shown + QChar(0x2026);
}

// Padding, label, gap, count and padding, but at least 64. With a label line of 20 px and a count
// of 17, one line makes 59 and is raised to 64, while two lines make 79.
int HallButton::heightForWidth(int width) const
{
    const QFontMetrics metrics(font());
    const int label = metrics.boundingRect(labelRoom(width), Qt::TextWordWrap, shownLabel(width)).height();
    return std::max(kHbMinHeight,
                    kHbTopBottom + label + kHbGap + QFontMetrics(hbCountFont()).height() + kHbTopBottom);
}

void HallButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_colour);
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
    if (isDown()) {
        painter.setBrush(QColor(255, 255, 255, 38));
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
    const QFontMetrics metrics(font());
    const QString label = shownLabel(width());
    const QRect labelBox = metrics.boundingRect(labelRoom(width()), Qt::TextWordWrap, label);
    const int countHeight = QFontMetrics(hbCountFont()).height();
    const int block = labelBox.height() + kHbGap + countHeight;
    // Centres label and count as one block, but never above the top padding. In a height of 64 a
    // block of 39 starts at 12.
    const int top = std::max(kHbTopBottom, (height() - block) / 2);
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(QRect(kHbSide, top, width() - 2 * kHbSide, labelBox.height()),
                     Qt::AlignHCenter | Qt::TextWordWrap, label);
    painter.setPen(QColor(255, 255, 255, 204));
    painter.setFont(hbCountFont());
    painter.drawText(QRect(kHbSide, top + labelBox.height() + kHbGap, width() - 2 * kHbSide, countHeight),
                     Qt::AlignHCenter, m_count);
}

} // namespace velk::floor
