/*
 * Builds two groups of chips, saved presets and manual values, inside a scroll area, and closes
 * itself through Navigator with a DiscountChoice when one is clicked. The look callbacks supply
 * labels, subtitles and selection; they are called only during construction, so a chooser that is
 * already open keeps the look it was built with. filter shows and hides the preset chips and
 * leaves the manual ones alone.
 */
#include "till/ui/dialogs/discount_chooser.h"

#include "i18n/discounts_l.h"
#include "kit/content_scroll.h"
#include "kit/flow_layout.h"
#include "kit/navigator.h"
#include "kit/office/office_search_field.h"
#include "kit/screen_places.h"
#include "kit/till/chip.h"
#include "kit/till/till_controls.h"

#include <QVBoxLayout>

namespace velk::till {

namespace {

QString nonEmpty(const QString &text, const QString &fallback)
{
    return text.isEmpty() ? fallback : text;
}

} // namespace

DiscountChooser::DiscountChooser(const QList<DiscountPreset> &presets, const DiscountChooserLook &look,
                                 QWidget *parent)
    : QWidget(parent)
    , m_presets(presets)
{
    // The prefix must match the object names given to the preset chips below.
    new ScreenPlaces(this, QStringLiteral("discount chooser"),
                     [](const QString &name) { return name.startsWith(u"discountPreset-"); });
    const DiscountsL &t = discountsL();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 4, 20, 20);
    column->setSpacing(0);
    if (!presets.isEmpty()) {
        column->addWidget(caption(t.savedDiscounts, content));
        if (presets.size() >= kSearchFrom) {
            m_search = new OfficeSearchField([this](const QString &query) { filter(query); },
                                             t.searchDiscount, false, content);
            m_search->setObjectName(QStringLiteral("discountSearch"));
            column->addWidget(m_search);
            column->addSpacing(kTillGap);
        }
        auto *block = new QWidget(content);
        auto *flow = new FlowLayout(block, kTillGap);
        for (const DiscountPreset &preset : presets) {
            // A look callback may be left unset; calling an empty std::function would throw, hence
            // the test before each call.
            const QString subtitle = look.presetSubtitle ? look.presetSubtitle(preset) : QString();
            auto *chip =
                new Chip(preset.name, subtitle.isEmpty() ? std::nullopt : std::optional<QString>(subtitle),
                         look.presetSelected && look.presetSelected(preset), block);
            chip->setObjectName(QStringLiteral("discountPreset-") + preset.id);
            // The preset is captured by value, since the loop's reference must not be relied on at
            // the time of a tap.
            connect(chip, &QAbstractButton::clicked, this, [this, preset] {
                Navigator::of(this)->popFromWith(this, DiscountChoice{.preset = preset, .value = 0});
            });
            flow->addWidget(chip);
            // filter relies on a chip's index being its preset's index in m_presets.
            m_presetChips.append(chip);
        }
        column->addWidget(block);
        column->addWidget(caption(t.manual, content));
    } else {
        column->addSpacing(12);
    }
    auto *manual = new QWidget(content);
    auto *flow = new FlowLayout(manual, kTillGap);
    for (int value : DiscountChoice::kManualOptions) {
        // With no label callback, or an empty label, the chip shows the plain number, so a value
        // of 10 reads "10".
        auto *chip =
            new Chip(nonEmpty(look.optionLabel ? look.optionLabel(value) : QString(), QString::number(value)),
                     std::nullopt, look.optionSelected && look.optionSelected(value), manual);
        connect(chip, &QAbstractButton::clicked, this, [this, value] {
            // An empty preset marks a manual choice, where value counts; a saved one carries its
            // preset and a value of 0.
            Navigator::of(this)->popFromWith(this, DiscountChoice{.preset = std::nullopt, .value = value});
        });
        flow->addWidget(chip);
        m_manualChips.append(chip);
    }
    column->addWidget(manual);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new ContentScroll(content, this));
}

void DiscountChooser::filter(const QString &query)
{
    // The result holds positions in m_presets: for 0 and 2 out of four presets, chips 1 and 3 are
    // hidden.
    const QList<int> shown = DiscountChoice::matching(m_presets, query);
    for (int i = 0; i < m_presetChips.size(); ++i)
        m_presetChips[i]->setVisible(shown.contains(i));
}

} // namespace velk::till
