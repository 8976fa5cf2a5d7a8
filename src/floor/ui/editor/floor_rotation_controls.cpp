/*
 * Offers two ways to turn an item, a stepper and a quarter-turn button, which both wrap their
 * result with normalized() and report it through one callback. Neither changes the kept angle, so
 * the owner applies the reported value and passes it back through setData().
 */
#include "floor/ui/editor/floor_rotation_controls.h"

#include "floor/editor/canvas_math.h"
#include "floor/editor/stepper_range.h"
#include "floor/ui/editor/floor_stepper.h"
#include "floor/ui/editor/floor_tool_button.h"
#include "i18n/floor_editor_l.h"

#include <QVBoxLayout>

namespace velk::floor {

namespace {

constexpr QChar kQuarterTurnIcon{0xeaab};

} // namespace

FloorRotationControls::FloorRotationControls(std::function<void(int)> onChange, QWidget *parent)
    : QWidget(parent)
    , m_onChange(std::move(onChange))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_stepper = new FloorStepper([this](int value) { m_onChange(canvas::normalized(value)); });
    m_turn = new FloorToolButton(kQuarterTurnIcon, QString());
    m_turn->setObjectName(QStringLiteral("quarterTurn"));
    // From 270 the sum is 360, which wraps to 0.
    connect(m_turn, &QAbstractButton::clicked, this,
            [this] { m_onChange(canvas::normalized(m_degrees + 90)); });
    column->addWidget(m_stepper);
    column->addWidget(m_turn, 0, Qt::AlignLeading);
}

void FloorRotationControls::setData(const FloorEditorL &t, int degrees)
{
    // Set only here, so the next quarter turn starts from the angle last given to setData().
    m_degrees = degrees;
    m_stepper->setData(t.angle + QStringLiteral(", °"), floor::StepperRange::rotation(degrees));
    m_turn->setText(t.rotate);
    m_turn->updateGeometry();
}

} // namespace velk::floor
