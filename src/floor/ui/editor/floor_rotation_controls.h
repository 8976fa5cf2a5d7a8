#pragma once

#include <QWidget>

#include <functional>

#include "kit/screen_namespaces.h"

namespace velk::i18n {
struct FloorEditorL;
}

namespace velk::floor {

class FloorStepper;
class FloorToolButton;

// The turn of one item: a stepper of 15 degrees a step whose results wrap
// into 0 to 359, and a quarter turn clockwise below it.
class FloorRotationControls : public QWidget
{
    Q_OBJECT
public:
    explicit FloorRotationControls(std::function<void(int degrees)> onChange, QWidget *parent = nullptr);

    void setData(const FloorEditorL &t, int degrees);

    FloorStepper *stepper() const { return m_stepper; }
    FloorToolButton *quarterTurn() const { return m_turn; }

private:
    std::function<void(int)> m_onChange;
    int m_degrees = 0;
    FloorStepper *m_stepper = nullptr;
    FloorToolButton *m_turn = nullptr;
};

} // namespace velk::floor
