/*
 * Turns the state of the guests' display into a picture in this widget. setState takes a snapshot
 * and a look, changed() then brings the promo timer, the list scrolling and the highlight into
 * line with them, and redraw() drops the cached frame. Timer and animations write their current
 * values into members and call redraw() too, so painting works from those members alone: input()
 * gathers them and frame() has CustomerDisplayPages build the scene once until the next drop. The
 * order lines have a second cache, a picture copied while they stay the same.
 */
#include "displays/ui/customer_display_view.h"

#include "platform/clock.h"

#include <QEasingCurve>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace velk::displays {

namespace {

// Whether two frames draw their order lines alike: the same items in the
// same places.
bool sameDisplayLines(const QList<DisplaySceneItem> &a, const QList<DisplaySceneItem> &b)
{
    // The four-iterator form also compares lengths, so a longer or shorter list counts as
    // different.
    return std::equal(
        a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const DisplaySceneItem &x, const DisplaySceneItem &y) {
            // Images are compared by cache key, which is cheap; equal pixels in separately made
            // images count as different and merely cost a fresh drawing.
            return x.kind == y.kind && x.rect == y.rect && x.text == y.text && x.font == y.font &&
                   x.colour == y.colour && x.align == y.align && x.radius == y.radius &&
                   x.image.cacheKey() == y.image.cacheKey() && x.source == y.source && x.smooth == y.smooth &&
                   x.opacity == y.opacity && x.clip == y.clip;
        });
}

QVariantAnimation *displayAnimation(QObject *parent, int ms, QEasingCurve curve)
{
    // The parent owns the animation and deletes it.
    auto *animation = new QVariantAnimation(parent);
    animation->setDuration(ms);
    animation->setEasingCurve(curve);
    return animation;
}

} // namespace

CustomerDisplayView::CustomerDisplayView(QWidget *parent)
    : QWidget(parent)
    , m_promoTimer(new ClockTimer(this))
    , m_fade(displayAnimation(this, kFadeMs, QEasingCurve::InOutQuad))
    , m_scrollAnimation(displayAnimation(this, kScrollMs, QEasingCurve::OutCubic))
    , m_highlight(displayAnimation(this, kHighlightMs, QEasingCurve::InOutCubic))
{
    setObjectName(QStringLiteral("customerDisplayView"));
    // Qt does not erase the background under this attribute, so paintEvent must cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A picture for the guests: left to right whatever the language.
    setLayoutDirection(Qt::LeftToRight);
    m_promoTimer->setInterval(kPromoMs);
    connect(m_promoTimer, &ClockTimer::timeout, this, &CustomerDisplayView::nextPromo);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_fadeValue = value.toReal();
        redraw();
    });
    // Qt sends finished when an animation runs to its end, not when stop() cuts it short; code
    // that stops the fade early has to reset these values itself.
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        m_fadingFrom = -1;
        m_fadeValue = 1;
        redraw();
    });
    connect(m_scrollAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_scroll = value.toReal();
        redraw();
    });
    connect(m_highlight, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_highlightTop = value.toReal();
        redraw();
    });
    // With the slide over, no explicit position is handed to the page any more.
    connect(m_highlight, &QVariantAnimation::finished, this, [this] {
        m_highlightTop.reset();
        redraw();
    });
}

CustomerDisplayView::~CustomerDisplayView() = default;

void CustomerDisplayView::setState(const CustomerDisplaySnapshot &snapshot, const CustomerDisplayLook &look)
{
    // Both must be read before m_snapshot is replaced, as they are compared with the new state
    // below.
    const CustomerDisplayPages::Page before = page();
    const bool qrBefore = CustomerDisplayPages::showsQr(m_snapshot);
    // The logo is decoded only when the look differs, so a stream of new snapshots does not repeat
    // that work.
    if (!(look == m_look)) {
        m_look = look;
        m_logoPicture = look.logoPicture ? QImage::fromData(*look.logoPicture, "BMP") : QImage();
    }
    m_snapshot = snapshot;

    // Collects the promo, logo and QR paths of the new state, so that the picture store can let go
    // of the others.
    QSet<QString> inUse(m_look.promoPaths.cbegin(), m_look.promoPaths.cend());
    if (m_look.logoPath)
        inUse.insert(*m_look.logoPath);
    if (m_snapshot.payment && m_snapshot.payment->qrPath)
        inUse.insert(*m_snapshot.payment->qrPath);
    m_pictures.keepOnly(inUse);

    const bool pageChanged = page() != before;
    // Coming to the order page, or back from the QR picture to the lines,
    // starts a new list that shows its end.
    const bool linesFresh = page() == CustomerDisplayPages::Page::Check &&
                            (pageChanged || qrBefore != CustomerDisplayPages::showsQr(m_snapshot));
    changed(pageChanged, linesFresh);
}

void CustomerDisplayView::setSnapshot(const CustomerDisplaySnapshot &snapshot)
{
    setState(snapshot, m_look);
}

void CustomerDisplayView::setLook(const CustomerDisplayLook &look)
{
    setState(m_snapshot, look);
}

int CustomerDisplayView::promoIndex() const
{
    // The list may have shrunk since m_promo was set: with m_promo 4 and 3 pictures the index is
    // 1. An empty list gives 0.
    const qsizetype count = m_look.promoPaths.size();
    return count > 0 ? int(m_promo % count) : 0;
}

bool CustomerDisplayView::promoTimerRunning() const
{
    return m_promoTimer->isActive();
}

void CustomerDisplayView::changed(bool pageChanged, bool linesFresh)
{
    // Coming to the idle page starts at the first picture with no fade. Stopping the timer here
    // makes syncPromoTimer start it anew, which gives that picture its full time.
    if (pageChanged && page() == CustomerDisplayPages::Page::Idle) {
        m_promo = 0;
        m_fade->stop();
        m_fadingFrom = -1;
        m_fadeValue = 1;
        m_promoTimer->stop();
    }
    syncPromoTimer();
    if (page() == CustomerDisplayPages::Page::Check && !CustomerDisplayPages::showsQr(m_snapshot))
        followLines(linesFresh);
    redraw();
}

void CustomerDisplayView::syncPromoTimer()
{
    // One picture has nothing to change to. A timer already running is left alone, as restarting
    // it at every update would keep putting off the next picture.
    const bool wanted = page() == CustomerDisplayPages::Page::Idle && m_look.promoPaths.size() > 1;
    if (!wanted)
        m_promoTimer->stop();
    else if (!m_promoTimer->isActive())
        m_promoTimer->start();
}

void CustomerDisplayView::nextPromo()
{
    const qsizetype count = m_look.promoPaths.size();
    if (page() != CustomerDisplayPages::Page::Idle || count < 2)
        return;
    // The old index is kept for the fade before moving on: with 3 pictures and m_promo 2, the fade
    // goes from 2 to 0.
    m_fadingFrom = int(m_promo % count);
    m_promo = int((m_promo + 1) % count);
    m_fadeValue = 0;
    m_fade->stop();
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->start();
    redraw();
}

// Lays the page out to find where the list ends, then jumps there for a fresh list or glides there
// for a changed one.
void CustomerDisplayView::followLines(bool fresh)
{
    DisplayPageInput in = input();
    in.highlightTop.reset();
    const DisplayScene measured = CustomerDisplayPages::measure(in);
    // Content 900 high in a view of 600 scrolls by 300; content that fits gives 0 rather than a
    // negative scroll.
    const qreal end = std::max<qreal>(0, measured.linesContent - measured.linesView);
    const qsizetype count = m_snapshot.lines.size();
    const bool hasLast = measured.lastLine.has_value();
    const qreal lastTop = hasLast ? measured.lastLine->top() : 0;
    // A negative m_lineCount is treated like a fresh list, since there is no earlier line to slide
    // from.
    if (fresh || m_lineCount < 0) {
        m_scrollAnimation->stop();
        m_highlight->stop();
        m_scroll = end;
        m_highlightTop.reset();
    } else {
        if (count != m_lineCount || m_snapshot.total != m_total) {
            m_scrollAnimation->stop();
            // Starting at the present scroll lets a change in the middle of a glide carry on
            // without a jump.
            m_scrollAnimation->setStartValue(m_scroll);
            m_scrollAnimation->setEndValue(end);
            m_scrollAnimation->start();
        }
        // The highlight slides from the line that was last to the new last one.
        if (count != m_lineCount && hasLast && count > 1) {
            // A slide still running is continued from where it is; otherwise it starts at the last
            // line's top from the previous call. If that was 60 and the new one is 120, it runs
            // from 60 to 120.
            const qreal from = m_highlight->state() == QAbstractAnimation::Running
                                   ? m_highlight->currentValue().toReal()
                                   : m_highlightFrom;
            m_highlight->stop();
            m_highlight->setStartValue(from);
            m_highlight->setEndValue(lastTop);
            m_highlightTop = from;
            m_highlight->start();
        }
    }
    // Stored last, because the comparisons above need the values of the previous call.
    m_lineCount = count;
    m_total = m_snapshot.total;
    m_highlightFrom = lastTop;
}

DisplayPageInput CustomerDisplayView::input() const
{
    DisplayPageInput in;
    in.size = size();
    // The snapshot, look and pictures are borrowed by pointer, so the input is meant for immediate
    // use and not for keeping.
    in.snapshot = &m_snapshot;
    in.look = &m_look;
    in.logoPicture = m_logoPicture;
    in.pictures = &m_pictures;
    in.promoIndex = m_promo;
    in.fadingFrom = m_fadingFrom;
    in.fade = m_fadeValue;
    in.linesScroll = m_scroll;
    in.highlightTop = m_highlightTop;
    return in;
}

DisplayScene CustomerDisplayView::scene() const
{
    return frame();
}

const DisplayScene &CustomerDisplayView::frame() const
{
    if (!m_frame)
        m_frame = CustomerDisplayPages::build(input());
    return *m_frame;
}

// Must follow a change to anything input() reads, or the old frame is painted again. Several calls
// before a paint cost one build, as update() merges requests and frame() builds on demand.
void CustomerDisplayView::redraw()
{
    m_frame.reset();
    update();
}

void CustomerDisplayView::paintEvent(QPaintEvent *)
{
    const DisplayScene &scene = frame();
    QPainter painter(this);
    painter.fillRect(rect(), scene.background);
    if (!scene.linesClip) {
        scene.paint(painter);
        return;
    }
    // Three steps in item order, so that whatever comes after the lines still lies on top of them.
    scene.paintRange(painter, 0, scene.linesBegin);
    paintLines(painter, scene);
    scene.paintRange(painter, scene.linesEnd, scene.items.size());
}

// Lines that differ from the last paint are drawn directly and remembered; a second paint of the
// same lines makes the picture, and later ones copy it. A moving list therefore does not build a
// picture per frame.
void CustomerDisplayView::paintLines(QPainter &painter, const DisplayScene &scene)
{
    const QList<DisplaySceneItem> lines =
        scene.items.mid(scene.linesBegin, scene.linesEnd - scene.linesBegin);
    const QRect area = scene.linesClip->toAlignedRect() & rect();
    // The picture is copied pixel for pixel, which only a painter that
    // neither scales nor shifts by part of a pixel does.
    const QTransform transform = painter.deviceTransform();
    const QPaintDevice *device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    const bool copied =
        device && device->devicePixelRatio() == 1 && transform.type() <= QTransform::TxTranslate &&
        transform.dx() == std::round(transform.dx()) && transform.dy() == std::round(transform.dy());
    const bool same = area == m_linesArea && sameDisplayLines(lines, m_linesDrawn);
    // The old picture is dropped along with the remembered lines, so it cannot outlive them.
    if (!copied || !same) {
        m_linesPicture = QImage();
        m_linesArea = area;
        m_linesDrawn = lines;
        scene.paintRange(painter, scene.linesBegin, scene.linesEnd);
        return;
    }
    if (m_linesPicture.isNull() && !area.isEmpty()) {
        // Drawn as the page would draw them, over the same ground, in the
        // device's own format: the copy is the same to the last pixel.
        QImage::Format format = QImage::Format_ARGB32_Premultiplied;
        if (device->devType() == QInternal::Image)
            format = static_cast<const QImage *>(device)->format();
        else if (device->devType() == QInternal::Pixmap &&
                 !static_cast<const QPixmap *>(device)->hasAlphaChannel())
            format = QImage::Format_RGB32;
        // As large as the widget, so scene coordinates hold without shifting. Pixels outside the
        // area stay unset, which is harmless because just the area is copied.
        m_linesPicture = QImage(size(), format);
        QPainter picture(&m_linesPicture);
        picture.setClipRect(area);
        picture.fillRect(area, scene.background);
        scene.paintRange(picture, scene.linesBegin, scene.linesEnd);
    }
    painter.drawImage(area.topLeft(), m_linesPicture, area);
}

void CustomerDisplayView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Dropped without update(), since the resize brings its own paint; the scroll set below is
    // then picked up by the new frame.
    m_frame.reset();
    // A new size lays the list out anew: it shows its end again.
    if (page() == CustomerDisplayPages::Page::Check && !CustomerDisplayPages::showsQr(m_snapshot))
        followLines(true);
}

} // namespace velk::displays
