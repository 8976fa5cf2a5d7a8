#include "shell/ui/pin_backdrop.h"

#include "kit/cover_picture.h"
#include "platform/ending_pool.h"

#include <QFuture>
#include <QLinearGradient>
#include <QPainter>
#include <QThread>
#include <QThreadPool>

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <vector>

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

// Paints `paint` (given the whole area) into `image` in horizontal bands at
// once, one band on this thread and the others on the shared pool. Each band
// is the image's own rows seen as an image of their own, with the painter
// moved up by the band's top, so every pixel is worked out from the same
// coordinates as in one pass over the whole image: the same pixels.
template <typename Paint> void paintInBands(QImage &image, const Paint &paint)
{
    if (image.isNull()) // not allocated: nothing to paint into
        return;
    constexpr int kLeastRows = 64;
    const int bands = std::clamp(image.height() / kLeastRows, 1, std::max(1, QThread::idealThreadCount()));
    uchar *const bits = image.bits(); // made here, so no band ever copies it
    const qsizetype stride = image.bytesPerLine();
    const auto paintBand = [&](int band) {
        const int top = image.height() * band / bands;
        const int bottom = image.height() * (band + 1) / bands;
        QImage rows(bits + top * stride, image.width(), bottom - top, stride, image.format());
        QPainter painter(&rows);
        painter.translate(0, -top);
        paint(painter, image.rect());
    };
    std::vector<QFuture<void>> others;
    others.reserve(bands - 1);
    for (int band = 1; band < bands; ++band)
        others.push_back(QtConcurrent::run(QThreadPool::globalInstance(), paintBand, band));
    paintBand(0);
    // A band no pool thread took yet is painted here.
    for (QFuture<void> &other : others)
        other.waitForFinished();
}

// The worker that makes the images. Not a thread of the shared pool: the
// image scaling splits a large image over the shared pool's threads, but
// only when it is not itself running on one of them. An image still being
// made when the program ends is waited for before the application object
// takes the painters' fonts and the shared pool down.
platform::EndingPool &backdropWorker()
{
    static platform::EndingPool worker;
    return worker;
}

} // namespace

struct PinBackdrop::AheadSlot
{
    Key key;
    QFuture<Images> making;
};

PinBackdrop::AheadSlot &PinBackdrop::aheadSlot()
{
    static AheadSlot slot;
    return slot;
}

PinBackdrop::~PinBackdrop()
{
    drop();
}

PinBackdrop::Images PinBackdrop::render(const QImage &cover, QSize size)
{
    if (size.isEmpty())
        return {};
    QImage plain(size, QImage::Format_ARGB32_Premultiplied);
    const QImage crop = kit::coverCrop(cover, size);
    paintInBands(plain, [&crop](QPainter &painter, const QRect &area) {
        if (crop.isNull())
            paintCoverFallback(painter, area);
        else
            painter.drawImage(QPoint(0, 0), crop);
        painter.fillRect(area, QColor::fromRgba(kVeil));
    });
    QImage blurred = roughBlur(plain);
    return {std::move(plain), std::move(blurred)};
}

void PinBackdrop::prepare(const QImage &cover, QSize size)
{
    const Key key = keyOf(cover, size);
    if (m_key == key)
        return;
    drop();
    if (size.isEmpty()) {
        m_key = key;
        return;
    }
    if (std::optional<QFuture<Images>> ahead = takeAhead(key)) {
        m_key = key;
        m_making = std::move(*ahead);
        return;
    }
    m_making = start(cover, size);
    // None once the program ends: the paint makes them, if one comes.
    if (m_making.isValid())
        m_key = key;
}

QFuture<PinBackdrop::Images> PinBackdrop::start(const QImage &cover, QSize size)
{
    QThreadPool *const worker = backdropWorker().pool();
    if (!worker)
        return {};
    // Copies only: the worker never reaches the screen, which may be gone
    // before it is done.
    return QtConcurrent::run(worker, [cover, size] { return render(cover, size); });
}

void PinBackdrop::prepareAhead(QSize size)
{
    if (size.isEmpty())
        return;
    dropAhead();
    AheadSlot &slot = aheadSlot();
    slot.key = keyOf(QImage(), size);
    slot.making = start(QImage(), size);
}

void PinBackdrop::dropAhead()
{
    // One not started yet never starts; one under way ends unheard.
    QFuture<Images> &making = aheadSlot().making;
    making.cancel();
    making = {};
}

std::optional<QFuture<PinBackdrop::Images>> PinBackdrop::takeAhead(const Key &key)
{
    AheadSlot &slot = aheadSlot();
    if (!slot.making.isValid())
        return std::nullopt;
    if (slot.key != key) {
        dropAhead();
        return std::nullopt;
    }
    return std::exchange(slot.making, {});
}

const PinBackdrop::Images &PinBackdrop::images(const QImage &cover, QSize size)
{
    const Key key = keyOf(cover, size);
    if (m_key != key) {
        drop();
        m_key = key;
        if (std::optional<QFuture<Images>> ahead = takeAhead(key))
            m_made = ahead->result();
        else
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
