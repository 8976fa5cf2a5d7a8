#pragma once

#include "core/menu/capabilities.h"
#include "platform/namespaces.h"

#include <functional>
#include <memory>

namespace velk::core {

struct Menu;

// Where logic below the offline store reads the current menu (the pricing
// context of the moment, PricingContext::current). The store installs its provider when it
// starts; until then, and whenever the provider answers null, there is no
// menu. Read it each time: a sync replaces the menu whole.
class MenuSource
{
public:
    using Provider = std::function<std::shared_ptr<const Menu>()>;

    static std::shared_ptr<const Menu> current();
    // An empty provider means no menu.
    static void setProvider(Provider provider);

    // The current menu's switches; all off without a menu.
    static Capabilities capabilities();
};

} // namespace velk::core
