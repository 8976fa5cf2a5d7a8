#include "shell/ui/pin_backdrop.h"

#include "kit/cover_picture.h"

#include <QLinearGradient>
#include <QPainter>

#include <QtConcurrent/QtConcurrentRun>

namespace velk::shell {

namespace {

constexpr QRgb kVeil = 0x47000000; // black at 28 %

// The stand-in behind the cover while it loads or when it cannot be loaded.
void paintCoverFallback(QPainter &painter, const QRect &area)
{
    QLinearGradient gradient(area.topLeft(), area.bottomRight());
    gradient.setColorAt(0.0, QColor(0x16, 0x16, 0x18));
    gradient.setColorAt(0.5, QColor(0x17, 0x23, 0x3D));
    gradient.setColorAt(1.0, QColor(0x2A, 0x1B, 0x3D));
    painter.fillRect(area, gradient);
}

// A blur of about ten pixels: down to a small copy and back up, smoothly.
QImage roughBlur(const QImage &image)
{
    if (image.isNull())
        return image;
    const QSize small(qMax(1, image.width() / 10), qMax(1, image.height() / 10));
    return image.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

PinBackdrop::~PinBackdrop()
{
    drop();
}

PinBackdrop::Images PinBackdrop::render(const QImage &cover, QSize size)
{
    if (size.isEmpty())
        return {};
    QImage plain(size, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&plain);
        const QImage crop = kit::coverCrop(cover, size);
        if (crop.isNull())
            paintCoverFallback(painter, plain.rect());
        else
            painter.drawImage(QPoint(0, 0), crop);
        painter.fillRect(plain.rect(), QColor::fromRgba(kVeil));
    }
    QImage blurred = roughBlur(plain);
    return {std::move(plain), std::move(blurred)};
}

void PinBackdrop::prepare(const QImage &cover, QSize size)
{
    const Key key = keyOf(cover, size);
    if (m_key == key)
        return;
    drop();
    m_key = key;
    if (size.isEmpty())
        return;
    // Copies only: the worker never reaches the screen, which may be gone
    // before it is done.
    m_making = QtConcurrent::run([cover, size] { return render(cover, size); });
}

const PinBackdrop::Images &PinBackdrop::images(const QImage &cover, QSize size)
{
    const Key key = keyOf(cover, size);
    if (m_key != key) {
        drop();
        m_key = key;
        m_made = render(cover, size);
    } else if (m_making.isValid()) {
        // Not started yet, the wait runs it here.
        m_made = m_making.result();
        m_making = {};
    }
    return m_made;
}

void PinBackdrop::drop()
{
    // One not started yet never starts; one under way ends unheard.
    if (m_making.isValid())
        m_making.cancel();
    m_making = {};
    m_made = {};
    m_key.reset();
}

} // namespace velk::shell
