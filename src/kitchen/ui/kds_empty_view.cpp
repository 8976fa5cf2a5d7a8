/*
 * Paints one large glyph over a wrapped message, with glyph, colour and wording all chosen by the
 * loaded flag.
 */
#include "kitchen/ui/kds_empty_view.h"

#include "i18n/floor_l.h"
#include "kit/fonts.h"
#include "kitchen/display/kds_colours.h"
#include "kitchen/ui/kds_icons.h"

#include <QPainter>

namespace velk::kitchen {

KdsEmptyView::KdsEmptyView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("kdsEmpty"));
}

void KdsEmptyView::setLoaded(bool loaded)
{
    // The screen passes the flag on at every refresh, so an unchanged one must not cost a repaint.
    if (m_loaded == loaded)
        return;
    m_loaded = loaded;
    update();
}

QString KdsEmptyView::text() const
{
    return m_loaded ? floorL().kitchenAllDone : floorL().kitchenOffline;
}

void KdsEmptyView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int middle = height() / 2;
    p.setPen(m_loaded ? QColor::fromRgba(kdsColour::ready) : QColor::fromRgba(kdsColour::offline));
    p.setFont(kit::iconFont(72));
    // The glyph's box ends 16 above the middle, where the message starts: in a view 400 high it
    // covers 104 to 184, and the text runs from 200 to 376.
    p.drawText(QRect(0, middle - 96, width(), 80), Qt::AlignCenter,
               QString(QChar(m_loaded ? kdsIcon::allDone : kdsIcon::cloudOff)));
    p.setPen(QColor(0xDD, 0xDD, 0xDD));
    p.setFont(kit::font(18, 500));
    p.drawText(QRect(24, middle, width() - 48, height() - middle - 24),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text());
}

} // namespace velk::kitchen
