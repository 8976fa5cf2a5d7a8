#include "shell/ui/keyboard_seam.h"

QWidget *wrapWithKeyboardHost(QWidget *content)
{
    return content;
}

QWidget *makeKeyboardToggle(bool)
{
    return nullptr;
}

void followKeyboardPanel(OfficeFooterBar *)
{}

void loadKeyboard()
{}
