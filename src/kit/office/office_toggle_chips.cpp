/*
 * Builds one chip per option in a wrapping flow and keeps options and chips in parallel lists, so
 * one index finds both a chip and its value. A click goes out through the callback, and the owner
 * answers with setSelected().
 */
#include "kit/office/office_toggle_chips.h"

#include "kit/flow_layout.h"
#include "kit/office/office_chip.h"

namespace velk::kit {

OfficeToggleChips::OfficeToggleChips(QList<OfficeOption> options,
                                     std::function<void(const QString &)> onToggled, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    auto *flow = new FlowLayout(this, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const OfficeOption &option : std::as_const(m_options)) {
        auto *chip = new OfficeChip(option.label, false, this);
        chip->setObjectName(QStringLiteral("toggleChip"));
        // The lambda holds its own copies of callback and value, the value as the same string
        // setSelected() compares.
        connect(chip, &QAbstractButton::clicked, this, [onToggled, value = option.value.toString()] {
            if (onToggled)
                onToggled(value);
        });
        flow->addWidget(chip);
        m_chips.append(chip);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void OfficeToggleChips::setSelected(const QStringList &values)
{
    for (qsizetype i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setSelected(values.contains(m_options[i].value.toString()));
    // Makes the flow measure again, in case a chip's size depends on its selected state.
    if (layout())
        layout()->invalidate();
}

int OfficeToggleChips::heightForWidth(int width) const
{
    return layout() ? layout()->heightForWidth(width) : 0;
}

} // namespace velk::kit
