#pragma once

#include "core/menu/pricing_context.h"
#include "kit/screen_namespaces.h"
#include "till/order/product_options.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace velk::kit {
class Chip;
class PrimaryButton;
} // namespace velk::kit

namespace velk::till {

// The body of the product options dialog: the sizes, then each modifier
// group under its caption, as chips that follow the taps in place; the
// footer's button shows the price and confirms once the choice is complete.
class ProductOptionsView : public QWidget
{
    Q_OBJECT
public:
    // `pricing` gives the menu and moment the price shown is read at, asked
    // at each change.
    using Pricing = std::function<PricingContext()>;

    ProductOptionsView(Pricing pricing, MenuProduct product, std::optional<ProductVariant> initialVariant,
                       const QList<ModifierOption> &initialModifiers, QWidget *parent = nullptr);

    const ProductOptions &options() const { return m_options; }
    Chip *variantChip(int index) const { return m_variantChips.value(index); }
    Chip *optionChip(int group, int option) const { return m_optionChips.value(group).value(option); }
    QList<QWidget *> captions() const { return m_captions; }
    PrimaryButton *confirmButton() const { return m_confirm; }

    // "+5", "−20", none for 0.
    static std::optional<QString> deltaText(qint64 delta);
    // The same as a chip's second line, its figures kept in order.
    static std::optional<QString> deltaLine(qint64 delta);

    void refresh();

private:
    void confirm();

    Pricing m_pricing;
    ProductOptions m_options;
    QList<Chip *> m_variantChips;
    QList<QList<Chip *>> m_optionChips;
    QList<QWidget *> m_captions;
    PrimaryButton *m_confirm = nullptr;
};

} // namespace velk::till
