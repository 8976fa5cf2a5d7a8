#pragma once

#include "core/menu/menu_product.h"
#include "kit/screen_namespaces.h"
#include "till/order/product_choice.h"
#include "till/ui/order/product_options_view.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace velk::till {

// The size and modifiers of a product before it becomes an order line, or
// of a line being changed (its variant and modifiers passed in). Titled with
// the product's name; gives nothing when closed without confirming. The
// price shown is read through `pricing`.
QCoro::Task<std::optional<ProductChoice>>
pickProductOptions(QWidget *context, ProductOptionsView::Pricing pricing, MenuProduct product,
                   QList<ModifierOption> initialModifiers = {},
                   std::optional<ProductVariant> initialVariant = std::nullopt);

} // namespace velk::till
