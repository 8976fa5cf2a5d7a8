/*
 * Binds the root window and the office footer to the single shared VirtualKeyboard, so callers
 * need only plain functions and QWidget pointers.
 */
#include "shell/ui/keyboard_seam.h"

#include "shell/ui/keyboard_toggles.h"
#include "shell/ui/office_bars.h"
#include "shell/ui/virtual_keyboard.h"
#include "shell/ui/virtual_keyboard_host.h"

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
    // Sets the current state first, as the signal reports only later changes.
    footer->setTyping(keyboard.isOpen());
    QObject::connect(&keyboard, &VirtualKeyboard::changed, footer,
                     [footer, &keyboard] { footer->setTyping(keyboard.isOpen()); });
}

void loadKeyboard()
{
    VirtualKeyboard::instance().load();
}
