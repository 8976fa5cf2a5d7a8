/*
 * Draws one key and turns presses on it into calls of its action. The key paints its tile, the
 * PressInk child on top reports presses and taps, and the face inside the ink draws the caption or
 * glyph. A repeating key also runs a single-shot timer, first for the long-press wait and then for
 * the repeats, until a release or hiding stops it. m_longPressed links the timer to the tap
 * handler, so that letting go after a long hold doesn't act once more.
 */
#include "kit/keyboard/keyboard_key.h"

#include "kit/fonts.h"
#include "kit/press_ink.h"
#include "kit/theme.h"
#include "platform/clock.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleHints>
#include <QVBoxLayout>

namespace velk::kit {

namespace {

constexpr int kGap = 3;
constexpr qreal kRadius = 8;

// The key's label or icon, drawn over the press tint.
class KeyFace : public QWidget
{
public:
    explicit KeyFace(KeyboardKey *key)
        : m_key(key)
    {
        // The face covers the ink, so presses have to pass through it to get there.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(m_key->foregroundColour());
        if (!m_key->icon().isNull()) {
            painter.setFont(kit::iconFont(22));
            painter.drawText(rect(), Qt::AlignCenter, QString(m_key->icon()));
            return;
        }
        painter.setFont(m_key->labelFont());
        // Leaves 2 px free on either side; the lower bound of 0 holds while the key is narrower
        // than 4 px.
        const QString text =
            painter.fontMetrics().elidedText(m_key->label(), Qt::ElideRight, std::max(0, width() - 4));
        // Key captions read left to right in every interface language ("#+=").
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextForceLeftToRight, text);
    }

private:
    KeyboardKey *m_key;
};

} // namespace

KeyboardKey::KeyboardKey(int weight, const QString &label, QChar icon, std::function<void()> onTap,
                         Flags flags, QWidget *parent)
    : QWidget(parent)
    , m_weight(weight)
    , m_label(label)
    , m_icon(icon)
    , m_onTap(std::move(onTap))
    , m_flags(flags)
{
    setFocusPolicy(Qt::NoFocus);
    // With the size hint ignored, a long caption doesn't widen its key and the stretch factors of
    // the row decide.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(kGap, kGap, kGap, kGap);
    m_ink = new PressInk(new KeyFace(this), this);
    m_ink->setRadius(kRadius);
    m_ink->setFocusable(false);
    m_ink->setSelected(false);
    box->addWidget(m_ink);
    m_ink->setOnTap([this] {
        // A held key has acted already; its release is no tap.
        if (m_longPressed) {
            m_longPressed = false;
            return;
        }
        if (m_onTap)
            m_onTap();
    });
    if (m_flags.repeating) {
        m_hold = new ClockTimer(this);
        m_hold->setSingleShot(true);
        connect(m_hold, &ClockTimer::timeout, this, &KeyboardKey::holdTimeout);
        connect(m_ink, &PressInk::pressedChanged, this, &KeyboardKey::pressChanged);
    }
}

qint64 KeyboardKey::longPressMs()
{
    return QGuiApplication::styleHints()->mousePressAndHoldInterval();
}

QColor KeyboardKey::fillColour() const
{
    // The first flag that matches wins: a shift key under caps lock has function, active and
    // primary set and gets the primary colour.
    if (m_flags.primary)
        return QColor::fromRgba(0xFF0071E3);
    if (m_flags.danger)
        return atPercent(0xFFFF453A, 18);
    if (m_flags.active)
        return QColor::fromRgba(0x57787880);
    if (m_flags.function)
        return QColor::fromRgba(0x3D787880);
    return QColor::fromRgba(0xFF232326);
}

QColor KeyboardKey::foregroundColour() const
{
    if (m_flags.danger && !m_flags.primary)
        return QColor::fromRgba(0xFFFF453A);
    return Qt::white;
}

QFont KeyboardKey::labelFont() const
{
    if (m_flags.largeText)
        return kit::font(24);
    if (m_flags.function || m_flags.primary)
        return kit::font(16, 600);
    return kit::font(20);
}

void KeyboardKey::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(kGap, kGap, -kGap, -kGap), kRadius, kRadius);
    painter.fillPath(shape, fillColour());
}

void KeyboardKey::hideEvent(QHideEvent *event)
{
    // A key hidden in mid-press may get no release, and its timer would go on repeating out of
    // sight.
    stopHold();
    QWidget::hideEvent(event);
}

void KeyboardKey::pressChanged(bool pressed)
{
    if (pressed) {
        // A long hold that ended without a tap leaves the flag set; it would swallow the next tap
        // if it weren't cleared here.
        m_longPressed = false;
        m_holdState = Hold::Waiting;
        m_hold->start(longPressMs());
    } else {
        stopHold();
    }
}

// The first timeout only marks the press as long, the later ones run the action. With a
// press-and-hold time of 800 ms, say, the action first runs at 1250 ms (800 + 450) and then every
// 60 ms.
void KeyboardKey::holdTimeout()
{
    if (m_holdState == Hold::Waiting) {
        m_holdState = Hold::Long;
        m_longPressed = true;
        m_hold->start(kRepeatDelayMs);
        return;
    }
    // Started before the action runs, so that an action which hides the key can still stop the
    // timer.
    m_hold->start(kRepeatIntervalMs);
    if (m_onTap)
        m_onTap();
}

void KeyboardKey::stopHold()
{
    m_holdState = Hold::None;
    if (m_hold)
        m_hold->stop();
}

} // namespace velk::kit
