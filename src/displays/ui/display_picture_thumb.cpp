/*
 * Reads a picture when its path is set, keeps a small cropped copy and paints that copy as a
 * rounded square, so repainting never goes back to the file. A null image is the single sign of
 * failure, both for the painting and for isBroken().
 */
#include "displays/ui/display_picture_thumb.h"

#include "displays/ui/display_pictures.h"
#include "kit/cover_picture.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace velk::displays {

namespace {

// The icon font's broken picture.
constexpr QChar kBrokenPictureGlyph{0xe3ad};

} // namespace

DisplayPictureThumb::DisplayPictureThumb(int side, QWidget *parent)
    : QWidget(parent)
    , m_side(side)
{
    setFixedSize(side, side);
}

void DisplayPictureThumb::setPath(const QString &path)
{
    if (path == m_path)
        return;
    m_path = path;
    const QImage read = DisplayPictures::read(path);
    // Kept at the size shown: a large promo picture is not held whole.
    m_image = read.isNull() ? QImage() : coverCrop(read, QSize(m_side, m_side) * 2);
    update();
}

void DisplayPictureThumb::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = QRectF(rect());
    // 12% of the side but at least 6: a side of 56 gives 6.72, while 40 would give 4.8 and gets 6.
    const qreal radius = std::max<qreal>(6, m_side * 0.12);
    QPainterPath round;
    round.addRoundedRect(box, radius, radius);
    // Drawn under the picture too, so its transparent parts show this colour.
    painter.fillPath(round, rgba(palette::officeSurface));
    if (m_image.isNull()) {
        painter.setFont(iconFont(m_side * 0.45));
        painter.setPen(rgba(palette::officeSecondary));
        painter.drawText(box, Qt::AlignCenter, QString(kBrokenPictureGlyph));
        return;
    }
    painter.setClipPath(round);
    painter.drawImage(box, m_image);
}

} // namespace velk::displays
