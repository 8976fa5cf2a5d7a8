/*
 * Paints a fixed square tile with a category's photo, or its colour and an icon when there is no
 * address. setPicture() starts load(), which fills in the image later, and setBusy() runs the
 * timer that turns the arc.
 */
#include "office/ui/category_photo_preview.h"

#include "kit/cover_picture.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace velk::office {

namespace {

constexpr QRgb kNotLoaded = 0x3D787880;

} // namespace

CategoryPhotoPreview::CategoryPhotoPreview(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(56, 56);
}

void CategoryPhotoPreview::setPicture(std::optional<QString> address, QRgb colour)
{
    m_colour = colour;
    // The same address is not fetched again. A new one drops the old image at once, so the
    // placeholder shows meanwhile.
    if (address != m_address) {
        m_address = address;
        m_picture = QImage();
        if (address) {
            const QString wanted = *address;
            load(wanted);
        }
    }
    update();
}

QCoro::Task<> CategoryPhotoPreview::load(QString address)
{
    QPointer self(this);
    const QImage picture = co_await kit::fetchServicePicture(address);
    // Only the picture still asked for.
    if (!self || self->m_address != address)
        co_return;
    self->m_picture = picture;
    self->update();
}

void CategoryPhotoPreview::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    if (busy && !m_timer)
        m_timer = startTimer(50);
    if (!busy && m_timer) {
        killTimer(m_timer);
        // Zero means no timer, so the next busy spell can start one.
        m_timer = 0;
    }
    update();
}

void CategoryPhotoPreview::timerEvent(QTimerEvent *)
{
    // Twelve steps of 30 degrees, 50 ms apart, make a turn in 600 ms.
    m_angle = (m_angle + 30) % 360;
    update();
}

void CategoryPhotoPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 8, 8);
    painter.setClipPath(box);
    if (m_address) {
        if (m_picture.isNull())
            painter.fillRect(rect(), QColor::fromRgba(kNotLoaded));
        else
            painter.drawImage(rect(), kit::coverCrop(m_picture, size()));
    } else {
        painter.fillRect(rect(), QColor::fromRgba(m_colour));
        painter.setFont(kit::iconFont(24));
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, QString(kit::icon::image));
    }
    if (m_busy && m_address) {
        painter.fillRect(rect(), QColor(0, 0, 0, 140));
        painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
        // Angles are in sixteenths of a degree, counter-clockwise, so the negative start turns the
        // three-quarter arc clockwise.
        painter.drawArc(QRectF(16, 16, 24, 24), -m_angle * 16, 270 * 16);
    }
}

} // namespace velk::office
