#pragma once

#include "kit/office/office_search_field.h"
#include "kit/screen_namespaces.h"
#include "till/dialogs/discount_choice.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace velk::kit {
class Chip;
} // namespace velk::kit

namespace velk::till {

// How the caller shows the order's current discount in the chooser.
struct DiscountChooserLook
{
    std::function<QString(int value)> optionLabel;
    std::function<bool(int value)> optionSelected;
    std::function<bool(const DiscountPreset &preset)> presetSelected;
    std::function<QString(const DiscountPreset &preset)> presetSubtitle;
};

// The body of the discount chooser: the location's saved discounts (with a
// search field when there are more than five), then the manual options. A
// tap on a chip closes the dialog with that choice.
class DiscountChooser : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSearchFrom = 6;

    DiscountChooser(const QList<DiscountPreset> &presets, const DiscountChooserLook &look,
                    QWidget *parent = nullptr);

    OfficeSearchField *search() const { return m_search; }
    // In the presets' order; hidden while the search leaves them out.
    const QList<Chip *> &presetChips() const { return m_presetChips; }
    // In the order of DiscountChoice::kManualOptions.
    const QList<Chip *> &manualChips() const { return m_manualChips; }

private:
    void filter(const QString &query);

    QList<DiscountPreset> m_presets;
    OfficeSearchField *m_search = nullptr;
    QList<Chip *> m_presetChips;
    QList<Chip *> m_manualChips;
};

} // namespace velk::till
