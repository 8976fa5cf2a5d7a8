/*
 * Builds captions and chips from a product once, in the constructor, and from then on only
 * restyles them. The selection is held in m_options: a tap changes it there and calls refresh(),
 * which sets the chips' selected state and the confirm button from it. m_variantChips and
 * m_optionChips run parallel to the product's variants and modifier groups, so an index into one
 * serves for the other. Confirming pops the view from its navigator with the finished choice.
 */
#include "till/ui/order/product_options_view.h"

#include "core/numbers/format.h"
#include "i18n/l.h"
#include "i18n/string_table.h"
#include "kit/flow_layout.h"
#include "kit/navigator.h"
#include "kit/screen_log.h"
#include "kit/till/chip.h"
#include "kit/till/primary_button.h"
#include "kit/till/till_controls.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velk::till {

namespace {

// A group's caption: its name, whether it must be filled, and how many it
// takes at most when that is more than one.
QString groupCaption(const ModifierGroup &group)
{
    // With minSelect 1 and maxSelect 3 the caption has three parts: the name, the required text
    // and the up-to text with n = 3. With 0 and 1 the name stands alone.
    QStringList parts{group.label()};
    if (group.minSelect > 0)
        parts.append(l().required);
    if (group.maxSelect > 1)
        parts.append(fmt(l().upTo, {{u"n"_s, QString::number(group.maxSelect)}}));
    return parts.join(u" · "_s);
}

QWidget *chipRow(QWidget *parent)
{
    auto *row = new QWidget(parent);
    new FlowLayout(row, kTillGap);
    return row;
}

} // namespace

ProductOptionsView::ProductOptionsView(Pricing pricing, MenuProduct product,
                                       std::optional<ProductVariant> initialVariant,
                                       const QList<ModifierOption> &initialModifiers, QWidget *parent)
    : QWidget(parent)
    , m_pricing(std::move(pricing))
    , m_options(std::move(product), std::move(initialVariant), initialModifiers)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 8, 20, 20);
    column->setSpacing(4);
    // Read back from m_options because the `product` parameter was moved from in the initialiser
    // list.
    const MenuProduct &p = m_options.product();

    if (!p.variants.isEmpty()) {
        QWidget *head = caption(l().size, content);
        m_captions.append(head);
        column->addWidget(head);
        QWidget *row = chipRow(content);
        for (int i = 0; i < p.variants.size(); ++i) {
            const ProductVariant &variant = p.variants[i];
            const bool chosen = m_options.chosenVariantIndex() == i;
            auto *chip = new Chip(variant.label(), deltaLine(variant.priceDelta), chosen, row);
            // The index is captured by value since the loop variable is gone by the time of a tap.
            // The choice has to change before refresh(), which reads it.
            connect(chip, &QAbstractButton::clicked, this, [this, i] {
                m_options.chooseVariant(i);
                refresh();
            });
            row->layout()->addWidget(chip);
            m_variantChips.append(chip);
        }
        column->addWidget(row);
        // What the cashier is offered, each size at its whole price.
        QStringList offered;
        // The chips show only the difference, the log the sum: a base price of 500 and a delta of
        // 50 are logged as formatMoney(550).
        for (const ProductVariant &variant : p.variants)
            offered.append(variant.label() + u' ' + formatMoney(p.basePrice + variant.priceDelta));
        qCInfo(lcScreen).noquote() << "product options:" << offered.join(u" | "_s);
    }

    for (int g = 0; g < p.modifierGroups.size(); ++g) {
        const ModifierGroup &group = p.modifierGroups[g];
        QWidget *head = caption(groupCaption(group), content);
        m_captions.append(head);
        column->addWidget(head);
        QWidget *row = chipRow(content);
        QList<Chip *> chips;
        for (int o = 0; o < group.modifiers.size(); ++o) {
            const ModifierOption &option = group.modifiers[o];
            auto *chip =
                new Chip(option.label(), deltaLine(option.priceDelta), m_options.isPicked(g, o), row);
            connect(chip, &QAbstractButton::clicked, this, [this, g, o] {
                m_options.tap(g, o);
                refresh();
            });
            row->layout()->addWidget(chip);
            chips.append(chip);
        }
        // Appended for a group without modifiers too, so m_optionChips[g] keeps matching
        // modifierGroups[g].
        m_optionChips.append(chips);
        column->addWidget(row);
    }
    column->addStretch(1);

    // Text and action are provisional: refresh() below sets both from the initial choice, and
    // needs m_confirm to exist by then.
    m_confirm = new PrimaryButton(l().pickRequired, {}, std::nullopt, this);
    m_confirm->setObjectName(u"confirmOptions"_s);
    setScrollingBody(this, content, m_confirm);
    refresh();
}

std::optional<QString> ProductOptionsView::deltaText(qint64 delta)
{
    if (delta == 0)
        return std::nullopt;
    // The sign is written here and formatMoney gets the positive amount: -20 becomes a minus sign
    // followed by formatMoney(20).
    return delta > 0 ? u"+"_s + formatMoney(delta) : u"−"_s + formatMoney(-delta);
}

std::optional<QString> ProductOptionsView::deltaLine(qint64 delta)
{
    const std::optional<QString> text = deltaText(delta);
    return text ? std::optional(figuresInSentence(*text)) : std::nullopt;
}

void ProductOptionsView::refresh()
{
    // With no variant chosen this is empty, and an empty optional equals no index, so no size chip
    // is drawn selected.
    const std::optional<int> chosen = m_options.chosenVariantIndex();
    for (int i = 0; i < m_variantChips.size(); ++i)
        m_variantChips[i]->setData(m_variantChips[i]->text(), m_variantChips[i]->secondLine(), chosen == i);
    // Chips get their own text and second line back, so only the selected flag can change.
    for (int g = 0; g < m_optionChips.size(); ++g) {
        const QList<Chip *> &chips = m_optionChips[g];
        for (int o = 0; o < chips.size(); ++o)
            chips[o]->setData(chips[o]->text(), chips[o]->secondLine(), m_options.isPicked(g, o));
    }
    if (m_options.isValid()) {
        // Pricing is asked for anew here, so the price follows the menu and moment of the latest
        // refresh, not those of the dialog's opening.
        m_confirm->setText(fmt(l().addWithPrice,
                               {{u"price"_s, figuresInSentence(formatMoney(m_options.price(m_pricing())))}}));
        m_confirm->setAction([this] { confirm(); });
    } else {
        m_confirm->setText(l().pickRequired);
        // Drops the action left from an earlier valid state, for a choice that a later tap made
        // incomplete.
        m_confirm->setAction({});
    }
}

void ProductOptionsView::confirm()
{
    if (m_options.isValid())
        Navigator::of(this)->popFromWith(this, m_options.result());
}

} // namespace velk::till
