/*
 * Lets the root window and the office bars use the on-screen keyboard through plain functions,
 * without its classes.
 */
#include "kit/keyboard/keyboard_seam.h"

#include "kit/keyboard/keyboard_toggle_button.h"
#include "kit/keyboard/virtual_keyboard.h"
#include "kit/keyboard/virtual_keyboard_host.h"
#include "kit/office/office_footer_bar.h"

namespace velk::kit {

QWidget *wrapWithKeyboardHost(QWidget *content)
{
    return new VirtualKeyboardHost(content);
}

QWidget *makeKeyboardToggle(bool light)
{
    return new KeyboardToggleButton(light);
}

void followKeyboardPanel(OfficeFooterBar *footer)
{
    VirtualKeyboard &keyboard = VirtualKeyboard::instance();
    // The signal reports only later changes, so the present state is set first.
    footer->setTyping(keyboard.isOpen());
    // With the footer as context, the connection ends when the footer is destroyed.
    QObject::connect(&keyboard, &VirtualKeyboard::changed, footer,
                     [footer, &keyboard] { footer->setTyping(keyboard.isOpen()); });
}

void loadKeyboard()
{
    VirtualKeyboard::instance().load();
}

} // namespace velk::kit
