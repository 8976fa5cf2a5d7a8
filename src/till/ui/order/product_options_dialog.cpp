/*
 * Wraps a ProductOptionsView in a centred modal and, as a coroutine, hands back the choice that
 * the view pops with.
 */
#include "till/ui/order/product_options_dialog.h"

#include "kit/modal.h"
#include "till/ui/order/product_options_view.h"

namespace velk::till {

QCoro::Task<std::optional<ProductChoice>>
pickProductOptions(QWidget *context, ProductOptionsView::Pricing pricing, MenuProduct product,
                   QList<ModifierOption> initialModifiers, std::optional<ProductVariant> initialVariant)
{
    const QString title = product.label();
    // Captures by value, so the builder holds its own copies of the product, pricing and initial
    // choice.
    const ModalBuilder builder = [=](QWidget *modal) {
        return new ProductOptionsView(pricing, product, initialVariant, initialModifiers, modal);
    };
    const ModalOptions options{.title = title, .showClose = true, .maxHeightFactor = 0.9};
    co_return co_await showCenteredModal<ProductChoice>(context, builder, 560, options);
}

} // namespace velk::till
