/*
 * Blocks pointer input to a window while work runs and, if it lasts, dims it under a turning arc.
 * BusyScope makes the BusyLayer and deletes it at the end of its own life. The layer starts a
 * timer whose timeout calls veil(), and from then on each animation step stores an angle and
 * repaints. Meanwhile an event filter on the window keeps the layer at full size and on top.
 */
#include "kit/busy_overlay.h"

#include "kit/theme.h"
#include "platform/clock.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace velk::kit {

namespace {

constexpr int kSpinnerSize = 44;
constexpr qreal kStroke = 4;

} // namespace

BusyLayer::BusyLayer(QWidget *window)
    : QWidget(window)
    , m_timer(new ClockTimer(this))
{
    setObjectName(QStringLiteral("busyLayer"));
    // Kept above the routes and toasts of the window.
    setProperty("velkOverlay", true);
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(window->rect());
    window->installEventFilter(this);
    // A single shot keeps veil() to one call, so a layer makes one animation at most.
    m_timer->setSingleShot(true);
    connect(m_timer, &ClockTimer::timeout, this, &BusyLayer::veil);
    m_timer->start(kVeilDelayMs);
    show();
    raise();
}

void BusyLayer::veil()
{
    m_veiled = true;
    // The spin is decoration only: it runs on the animation clock.
    m_spin = new QVariantAnimation(this);
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(360.0);
    m_spin->setDuration(1000);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_angle = value.toReal();
        update();
    });
    m_spin->start();
    update();
}

void BusyLayer::paintEvent(QPaintEvent *)
{
    if (!m_veiled)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(kVeil));
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the ring's line: 40 wide plus 2 of stroke on either side gives the
    // full 44.
    QRectF ring(0, 0, kSpinnerSize - kStroke, kSpinnerSize - kStroke);
    ring.moveCenter(QRectF(rect()).center());
    QPen pen(QColor::fromRgba(palette::accent), kStroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // A quarter-turn arc sweeping round (angles in 1/16 degree, counter-clockwise).
    painter.drawArc(ring, int(-m_angle * 16), 270 * 16);
}

bool BusyLayer::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::ContextMenu:
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

bool BusyLayer::eventFilter(QObject *watched, QEvent *event)
{
    // A child added later is stacked above its siblings, so the layer has to raise itself again.
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        else if (event->type() == QEvent::ChildAdded)
            raise();
    }
    return QWidget::eventFilter(watched, event);
}

BusyScope::BusyScope(QWidget *context)
{
    if (QWidget *window = context ? context->window() : nullptr)
        m_layer = new BusyLayer(window);
}

BusyScope::~BusyScope()
{
    // The window may have deleted the layer as its child already; the QPointer is then null and
    // the delete does nothing.
    delete m_layer.data();
}

} // namespace velk::kit
