/*
 * Builds the whole strip in the constructor: a row of chips, each bound to its option's value,
 * inside a sideways scroll area of fixed height. The selection is read once, while the chips are
 * made, so showing another choice takes a new strip.
 */
#include "kit/office/office_period_chips.h"

#include "kit/fonts.h"
#include "kit/office/office_chip.h"
#include "kit/plain_label.h"
#include "kit/theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>

namespace velk::kit {

OfficePeriodChips::OfficePeriodChips(QList<OfficeOption> options, QVariant selected,
                                     std::function<void(const QVariant &)> onChanged,
                                     std::optional<QString> periodLabel, QWidget *parent)
    : QWidget(parent)
{
    auto *strip = new QWidget;
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const OfficeOption &option : options) {
        auto *chip = new OfficeChip(option.label, option.value == selected, strip);
        chip->setObjectName(QStringLiteral("periodChip"));
        // The value is copied into the lambda, so the chip can report it after the options list is
        // gone.
        connect(chip, &QAbstractButton::clicked, chip, [onChanged, value = option.value] {
            if (onChanged)
                onChanged(value);
        });
        row->addWidget(chip, 0, Qt::AlignVCenter);
        row->addSpacing(8);
        m_chips.append(chip);
    }
    if (periodLabel) {
        auto *label = plainLabel(*periodLabel, 13, 400, palette::officeSecondary, strip);
        label->setObjectName(QStringLiteral("periodLabel"));
        row->addWidget(label, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The strip fills a wide viewport; chips that need more width scroll sideways, though no bar
    // shows.
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(strip);
    scroll->viewport()->setAutoFillBackground(false);
    // Must come after setWidget(), which turns the widget's background fill on.
    strip->setAutoFillBackground(false);
    scroll->setFixedHeight(52);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 10, 16, 4);
    outer->addWidget(scroll);
    // The height is settled: 52 for the scroll plus margins of 10 and 4 makes 66.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

} // namespace velk::kit
