#pragma once

class QWidget;
class OfficeFooterBar;

// Where the on-screen keyboard joins the root window and the office bars.
// Until the keyboard is built these are pass-throughs: no host around the
// screens, no toggle in the footer, and the footer never sees typing.

// Wraps the root window's content in the keyboard host (the panel shows
// below the content). Returns the content itself while there is no host.
QWidget *wrapWithKeyboardHost(QWidget *content);

// The footer's keyboard toggle in the bar's look, or nullptr for none.
QWidget *makeKeyboardToggle(bool light);

// Keeps the footer's typing state (the keyboard panel is open) in step with
// the keyboard. Nothing while there is no keyboard.
void followKeyboardPanel(OfficeFooterBar *footer);

// The keyboard's own preferences, loaded once the root window is shown.
void loadKeyboard();
