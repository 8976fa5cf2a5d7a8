/*
 * Paints a rail entry as a flat coloured tile, or as a picture with a dark label band once the
 * image is ready. setEntry() stores the entry and asks for a repaint only when something changed.
 * paintEvent() then looks up the picture's state, and the settled signal repaints the tile when
 * its own address is done. All of them share m_pictureFailed, which sends showsPicture() back to
 * the plain look.
 */
#include "till/ui/board/group_tile.h"

#include "kit/board_pictures.h"
#include "kit/fonts.h"
#include "kit/theme.h"
#include "till/ui/board/board_glyphs.h"
#include "till/ui/board/fit_name.h"

#include <QPainter>
#include <QStyle>

namespace velk::till {

GroupTile::GroupTile(QWidget *parent)
    : PressInk(nullptr, parent)
{
    // The signal carries the address of whichever picture settled, so a tile ignores those that
    // are not its own.
    connect(&BoardPictures::instance(), &BoardPictures::settled, this, [this](const QString &url) {
        if (m_entry.pictureUrl != url)
            return;
        // Only a tile still on screen marks its picture failed.
        if (isVisible() && BoardPictures::instance().state(url) == BoardPictures::State::Failed)
            m_pictureFailed = true;
        update();
    });
}

void GroupTile::setEntry(const BoardRailEntry &entry, bool compact)
{
    // Compared before m_entry is overwritten. Setting the same address again keeps the failed
    // mark; a different address gets a new chance.
    if (entry.pictureUrl != m_entry.pictureUrl)
        m_pictureFailed = false;
    const bool same = entry == m_entry && compact == m_compact;
    m_entry = entry;
    m_compact = compact;
    setObjectName(QStringLiteral("boardRail-") + entry.id);
    if (!same)
        update();
}

bool GroupTile::showsPicture() const
{
    // Compact tiles stay plain even when the entry has a picture.
    return !m_compact && m_entry.pictureUrl && !m_pictureFailed;
}

void GroupTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    const double scale = kit::TextScale::instance().value();
    const int weight = m_entry.selected ? 800 : 600;
    painter.fillRect(box, m_entry.colour);

    QImage picture;
    if (showsPicture()) {
        BoardPictures &pictures = BoardPictures::instance();
        if (pictures.state(*m_entry.pictureUrl) == BoardPictures::State::Ready)
            picture = pictures.image(*m_entry.pictureUrl);
        else if (pictures.state(*m_entry.pictureUrl) == BoardPictures::State::Failed)
            m_pictureFailed = true; // known failed before this tile asked
    }
    // The image is still null while the picture is loading, so the tile looks plain until it is
    // ready.
    if (!picture.isNull()) {
        // Scaled to cover the tile and centred: a square picture on a 160 by 72 tile becomes 160
        // by 160 and is drawn from y = -44, the overhang being cut off at the widget's edges.
        const QImage cover = picture.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        painter.drawImage(QPointF((width() - cover.width()) / 2.0, (height() - cover.height()) / 2.0), cover);
        // Room for two label lines at the largest size plus 8 px, which is 42.5 px at scale 1. A
        // large text scale cannot make the band taller than the tile.
        const qreal strip = std::min<qreal>(height(), 15 * scale * 1.15 * 2 + 8);
        const QRectF band(0, height() - strip, width(), strip);
        painter.fillRect(band, QColor(0, 0, 0, 140));
        FitName::fit(painter, band.adjusted(6, 2, -6, -2), m_entry.label, 2, Qt::white, 15, 11, weight,
                     scale);
        if (m_entry.selected)
            painter.setPen(QPen(Qt::white, 3));
    } else {
        const QColor text = tileTextOn(m_entry.colour);
        QRectF labelBox = box.adjusted(8, 4, -8, -4);
        QChar glyph;
        if (m_entry.kind == BoardRailEntry::Kind::Popular)
            glyph = glyphs::flashOn;
        else if (m_entry.kind == BoardRailEntry::Kind::QuickMenu)
            glyph = glyphs::star;
        if (!glyph.isNull()) {
            painter.setFont(kit::iconFont(18));
            painter.setPen(text);
            const QRectF iconBox =
                QStyle::visualRect(layoutDirection(), rect(), QRect(int(labelBox.left()), 0, 18, height()));
            painter.drawText(iconBox, Qt::AlignCenter, QString(glyph));
            // The label gives up 22 px on the icon's side, 18 for the icon and 4 as a gap; right
            // to left, that is the right side.
            labelBox.adjust(layoutDirection() == Qt::LeftToRight ? 22 : 0, 0,
                            layoutDirection() == Qt::LeftToRight ? 0 : -22, 0);
        }
        FitName::fit(painter, labelBox, m_entry.label, m_compact ? 1 : 3, text, 15, 11, weight, scale);
        if (m_entry.selected)
            painter.setPen(QPen(text, 3));
    }
    if (m_entry.selected) {
        painter.setBrush(Qt::NoBrush);
        // A 3 px pen is centred on its path, so the 1.5 px inset keeps the whole frame inside the
        // tile. The pen was set in the branch above, to suit the background drawn there.
        painter.drawRect(box.adjusted(1.5, 1.5, -1.5, -1.5));
    }
    if (isTinted())
        painter.fillRect(box, pressOverlay().first);
}

} // namespace velk::till
