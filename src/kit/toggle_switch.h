#pragma once

#include <QAbstractButton>

#include "platform/namespaces.h"

namespace velk::kit {

// An on/off switch: a rounded track, accent when on, with a white knob at
// the end of the writing direction when on and at its start when off.
// Disabled, it is drawn dimmed and ignores taps.
class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ToggleSwitch(bool on = false, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {52, 32}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace velk::kit
