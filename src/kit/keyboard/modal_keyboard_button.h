#pragma once

#include "kit/keyboard/keyboard_toggle_button.h"
#include "platform/namespaces.h"

#include <QWidget>

#include <optional>

namespace velk::kit {

class VirtualKeyboard;

// The floating toggle for fields in dialogs, where no footer bar is at hand:
// a small rounded box with a KeyboardToggleButton. The host places it at
// the bottom right of the content; it is shown while a field of an open
// dialog has the focus and the panel is closed.
class ModalKeyboardButton : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMargin = 8;

    explicit ModalKeyboardButton(QWidget *parent = nullptr);

    // Whether the focus is in an editable field of a dialog, the panel
    // closed and the keyboard not off.
    bool isWanted() const;
    // The same, before any button is made.
    static bool isWantedNow(const VirtualKeyboard &keyboard);
    KeyboardToggleButton *toggle() const { return m_toggle; }

Q_SIGNALS:
    void wantedChanged(bool wanted);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();

    VirtualKeyboard &m_keyboard;
    KeyboardToggleButton *m_toggle = nullptr;
    std::optional<bool> m_shown;
};

} // namespace velk::kit
