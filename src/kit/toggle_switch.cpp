/*
 * Draws a checkable button as a switch; the checked state and the clicks come from
 * QAbstractButton, and only the look is done here.
 */
#include "kit/toggle_switch.h"

#include "kit/theme.h"

#include <QPainter>

namespace velk::kit {

namespace {

constexpr QRgb kTrackOff = 0x57787880;

} // namespace

ToggleSwitch::ToggleSwitch(bool on, QWidget *parent)
    : QAbstractButton(parent)
{
    // Has to come first: setChecked() has no effect on a button that isn't checkable.
    setCheckable(true);
    setChecked(on);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.45);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(rgba(isChecked() ? palette::accent : kTrackOff));
    painter.drawRoundedRect(track, radius, radius);
    const qreal knob = track.height() - 4;
    // Right to left swaps the ends. At 52 by 32 the knob is 26 wide and starts at x 23 when this
    // is true, at 3 when false.
    const bool atRight = isChecked() != (layoutDirection() == Qt::RightToLeft);
    const qreal x = atRight ? track.right() - 2 - knob : track.left() + 2;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}

} // namespace velk::kit
