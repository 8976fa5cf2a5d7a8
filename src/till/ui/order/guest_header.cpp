/*
 * Paints a guest's header by hand and keeps a real child button for closing it. A tap on that
 * child is passed on as closeClicked(), while a tap elsewhere gives this button's own clicked().
 * paintEvent() advances x from the leading edge through icon, title and note, and mirrors each
 * rectangle for right-to-left layouts. The note gets whatever width the title and the close button
 * leave.
 */
#include "till/ui/order/guest_header.h"

#include "kit/fonts.h"
#include "kit/theme.h"
#include "till/ui/order/order_panel_glyphs.h"
#include "till/ui/order/panel_button.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace velk::till {

namespace {

constexpr int kHeight = 40;
constexpr int kPadX = 10;

} // namespace

GuestHeader::GuestHeader(OrderPanelView::GuestHeader header, QWidget *parent)
    : QAbstractButton(parent)
    , m_close(new PanelButton({.shape = PanelButton::Shape::Icon, .icon = glyphs::close}, this))
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_close, &QAbstractButton::clicked, this, &GuestHeader::closeClicked);
    setHeader(header);
    m_close->setVisible(m_header.closable);
}

void GuestHeader::setHeader(const OrderPanelView::GuestHeader &header)
{
    m_header = header;
    // paintEvent() draws the title from m_header; the button text serves accessibility.
    setText(header.title);
    m_close->setVisible(header.closable);
    update();
}

QSize GuestHeader::sizeHint() const
{
    return {200, kHeight};
}

void GuestHeader::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    const QSize size = m_close->sizeHint();
    // The child is outside any layout, so it is placed here at the trailing edge, centred in
    // height. A 32 by 32 button in a 300 by 40 header lands at x 268, y 4.
    m_close->setGeometry(QStyle::visualRect(
        layoutDirection(), rect(),
        QRect(width() - size.width(), (height() - size.height()) / 2, size.width(), size.height())));
}

void GuestHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = rect();
    QPainterPath shape;
    // The inset leaves the fill 35 high in a header of 40, so stacked headers do not touch.
    shape.addRoundedRect(QRectF(area).adjusted(0.5, 2.5, -0.5, -2.5), 8, 8);
    if (m_header.current)
        painter.fillPath(shape, kit::atPercent(kit::palette::accent, 12));
    if (isDown())
        painter.fillPath(shape, kit::rgba(kit::palette::pressTint));

    const QColor ink = kit::rgba(m_header.current ? kit::palette::accent : kit::palette::tillSecondary);
    const auto visual = [&](const QRect &r) { return QStyle::visualRect(layoutDirection(), area, r); };
    int x = kPadX;
    painter.setPen(ink);
    painter.setFont(kit::iconFont(18));
    painter.drawText(visual(QRect(x, 0, 20, area.height())), Qt::AlignCenter, QString(glyphs::person));
    // The icon box of 20 and a gap of 6 put the title at x 36.
    x += 26;
    const QFont titleFont = kit::font(14, 700);
    painter.setFont(titleFont);
    // The title is measured but not elided; only the note gives way when space is short.
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(m_header.title) + 1;
    painter.drawText(visual(QRect(x, 0, titleWidth, area.height())), Qt::AlignLeading | Qt::AlignVCenter,
                     m_header.title);
    x += titleWidth + 8;
    if (!m_header.note.isEmpty()) {
        const QFont noteFont = kit::font(12);
        // In a header 300 wide with a titleWidth of 61, x is 10 + 26 + 61 + 8 = 105. A close
        // button 32 wide leaves 163 for the note; without one the side padding applies and 185
        // remain.
        const int room =
            std::max(0, area.width() - x - (m_header.closable ? m_close->sizeHint().width() : kPadX));
        painter.setFont(noteFont);
        painter.setPen(kit::rgba(m_header.current ? kit::palette::accent : kit::palette::tillHint));
        painter.drawText(visual(QRect(x, 0, room, area.height())), Qt::AlignLeading | Qt::AlignVCenter,
                         QFontMetrics(noteFont).elidedText(m_header.note, Qt::ElideRight, room));
    }
}

} // namespace velk::till
