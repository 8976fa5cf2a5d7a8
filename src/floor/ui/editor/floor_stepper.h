#pragma once

#include "floor/editor/stepper_range.h"
#include "kit/screen_namespaces.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace velk::floor {

class FloorToolButton;

// A labelled minus / value / plus row of the floor editor's property
// panels. A step either way is offered only within the bounds; the value
// shown may lie outside them.
class FloorStepper : public QWidget
{
    Q_OBJECT
public:
    explicit FloorStepper(std::function<void(int)> onChange, QWidget *parent = nullptr);

    void setData(const QString &label, const floor::StepperRange &range);

    QLabel *label() const { return m_label; }
    QLabel *value() const { return m_value; }
    FloorToolButton *minus() const { return m_minus; }
    FloorToolButton *plus() const { return m_plus; }

private:
    std::function<void(int)> m_onChange;
    floor::StepperRange m_range;
    QLabel *m_label = nullptr;
    QLabel *m_value = nullptr;
    FloorToolButton *m_minus = nullptr;
    FloorToolButton *m_plus = nullptr;
};

} // namespace velk::floor
