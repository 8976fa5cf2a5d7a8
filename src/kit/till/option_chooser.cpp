/*
 * Lays out options as chips in a scrolling column, block by block under their captions. Grouping
 * may change the order on screen, but each chip keeps its index in the list passed in, and a tap
 * pops the dialog with that index.
 */
#include "kit/till/option_chooser.h"

#include "kit/content_scroll.h"
#include "kit/flow_layout.h"
#include "kit/fonts.h"
#include "kit/navigator.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/till/chip.h"
#include "kit/till/till_controls.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velk::kit {

OptionChooser::OptionChooser(const QList<OptionChip> &options, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("optionChooser"));
    new ScreenPlaces(this);
    // Sized up front because chips are stored by index, not in the order they are made: groups A,
    // B, A create them as 0, 2, 1.
    m_chips.resize(options.size());
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    // The bottom margin of 8 adds to the 12 after the last block, which makes 20 like the sides.
    column->setContentsMargins(20, 16, 20, 8);
    column->setSpacing(0);
    QList<std::optional<QString>> captions;
    // Options without a caption are entered too, so that group members stay valid indices into
    // options.
    for (const OptionChip &option : options)
        captions.append(option.group);
    for (const OptionGroup &group : OptionGroup::group(captions)) {
        if (group.caption) {
            QLabel *title = tillLabel(*group.caption, 14, 600, palette::tillSecondary, content);
            title->setObjectName(QStringLiteral("groupCaption"));
            column->addWidget(title);
            column->addSpacing(8);
        }
        auto *block = new QWidget(content);
        block->setObjectName(QStringLiteral("optionGroup"));
        auto *flow = new FlowLayout(block, kTillGap);
        for (int index : group.members) {
            auto *chip = new Chip(options[index].label, std::nullopt, options[index].selected, block);
            connect(chip, &QAbstractButton::clicked, this,
                    [this, index] { Navigator::of(this)->popFromWith(this, index); });
            flow->addWidget(chip);
            m_chips[index] = chip;
        }
        column->addWidget(block);
        column->addSpacing(12);
    }
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new ContentScroll(content, this));
}

} // namespace velk::kit
