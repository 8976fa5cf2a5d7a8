/*
 * Holds one provider function for the whole process and asks it for the menu on each call, keeping
 * no menu itself.
 */
#include "core/menu/menu_source.h"

#include "core/menu/menu.h"

namespace velk::core {

namespace {

MenuSource::Provider &provider()
{
    // Made on the first call, so a provider can be installed even while other static objects are
    // still being set up.
    static MenuSource::Provider p;
    return p;
}

} // namespace

std::shared_ptr<const Menu> MenuSource::current()
{
    const auto &p = provider();
    return p ? p() : nullptr;
}

void MenuSource::setProvider(Provider p)
{
    provider() = std::move(p);
}

Capabilities MenuSource::capabilities()
{
    // The shared pointer keeps this menu alive until its capabilities are copied out, even if the
    // provider moves on to another.
    const auto menu = current();
    return menu ? menu->capabilities : Capabilities::none();
}

} // namespace velk::core
