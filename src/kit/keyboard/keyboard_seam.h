#pragma once

#include "platform/namespaces.h"

class QWidget;

namespace velk::kit {

class OfficeFooterBar;

// Where the on-screen keyboard joins the root window and the office bars.

// Wraps the root window's content in the keyboard host (the panel shows
// below the content).
QWidget *wrapWithKeyboardHost(QWidget *content);

// The footer's keyboard toggle in the bar's look.
QWidget *makeKeyboardToggle(bool light);

// Keeps the footer's typing state (the keyboard panel is open) in step with
// the keyboard.
void followKeyboardPanel(OfficeFooterBar *footer);

// The keyboard's own preferences, loaded once the root window is shown.
void loadKeyboard();

} // namespace velk::kit
