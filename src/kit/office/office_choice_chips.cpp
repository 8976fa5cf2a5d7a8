/*
 * Builds one chip per option in a wrapping row and keeps chips and options in step by index, so a
 * selection change just compares each option's value with the new one. A tap only calls the
 * owner's callback; the stored selection moves when the owner calls setSelected.
 */
#include "kit/office/office_choice_chips.h"

#include "kit/flow_layout.h"
#include "kit/office/office_chip.h"

namespace velk::kit {

OfficeChoiceChips::OfficeChoiceChips(QList<OfficeOption> options, QVariant selected,
                                     std::function<void(const QVariant &)> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_selected(std::move(selected))
{
    // Rows that wrap: a narrow window shows every chip whole.
    auto *row = new FlowLayout(this, 8);
    row->setContentsMargins(0, 0, 0, 0);
    for (const OfficeOption &option : std::as_const(m_options)) {
        auto *chip = new OfficeChip(option.label, option.value == m_selected, this);
        chip->setObjectName(QStringLiteral("choiceChip"));
        // The value is captured by copy, so a tap still reports it after setLabels has changed the
        // chip's text.
        connect(chip, &QAbstractButton::clicked, this, [onChanged, value = option.value] {
            if (onChanged)
                onChanged(value);
        });
        row->addWidget(chip);
        m_chips.append(chip);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void OfficeChoiceChips::setSelected(const QVariant &selected)
{
    m_selected = selected;
    for (qsizetype i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setSelected(m_options[i].value == selected);
}

void OfficeChoiceChips::setShowsChecks(bool shows)
{
    for (OfficeChip *chip : std::as_const(m_chips))
        chip->setShowsCheck(shows);
}

void OfficeChoiceChips::setLabels(const QStringList &labels)
{
    // The shorter list ends the loop: with three chips and two labels, the third chip keeps its
    // text.
    for (qsizetype i = 0; i < m_chips.size() && i < labels.size(); ++i) {
        m_chips[i]->setText(labels[i]);
        m_chips[i]->updateGeometry();
    }
}

} // namespace velk::kit
