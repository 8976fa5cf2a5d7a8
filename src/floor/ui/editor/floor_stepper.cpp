/*
 * Turns clicks on two buttons into proposed values and shows the current one between them. A click
 * passes the next value to onChange and leaves the number as it is; the number, the stored range
 * and the enabled buttons move when the owner calls setData again.
 */
#include "floor/ui/editor/floor_stepper.h"

#include "floor/ui/editor/floor_tool_button.h"
#include "kit/fonts.h"
#include "kit/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>

namespace velk::floor {

namespace {

constexpr QChar kMinusIcon{0xe15b};
constexpr QChar kPlusIcon{0xe145};

} // namespace

FloorStepper::FloorStepper(std::function<void(int)> onChange, QWidget *parent)
    : QWidget(parent)
    , m_onChange(std::move(onChange))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(0);
    m_label = plainLabel(QString(), 15, 400, 0xFFF2F2F7);
    m_minus = new FloorToolButton(kMinusIcon, QString());
    m_minus->setObjectName(QStringLiteral("stepperMinus"));
    m_value = plainLabel(QString(), 17, 700, 0xFFF2F2F7);
    m_value->setObjectName(QStringLiteral("stepperValue"));
    m_value->setAlignment(Qt::AlignCenter);
    m_value->setFixedWidth(56);
    m_plus = new FloorToolButton(kPlusIcon, QString());
    m_plus->setObjectName(QStringLiteral("stepperPlus"));
    row->addWidget(m_label, 1);
    row->addWidget(m_minus);
    row->addWidget(m_value);
    row->addWidget(m_plus);
    connect(m_minus, &QAbstractButton::clicked, this, [this] {
        // The range is the one from the last setData, so two clicks before the next one propose
        // the same value.
        if (m_range.canDown())
            m_onChange(m_range.down());
    });
    connect(m_plus, &QAbstractButton::clicked, this, [this] {
        if (m_range.canUp())
            m_onChange(m_range.up());
    });
}

void FloorStepper::setData(const QString &label, const floor::StepperRange &range)
{
    // Kept for the click handlers, which reach it after this call has returned and the caller's
    // range may be gone.
    m_range = range;
    m_label->setText(label);
    m_value->setText(QString::number(range.value));
    m_minus->setEnabled(range.canDown());
    m_plus->setEnabled(range.canUp());
}

} // namespace velk::floor
