#pragma once

#include <QWidget>

#include <optional>

class PressInk;
class QLabel;
class VirtualKeyboard;

// The bar button that opens and closes the on-screen keyboard's panel: in
// the office footer bar and in the floating toggle of dialogs. It shows
// nothing in the off mode, nor while no field is connected and the panel is
// closed. Like the panel, it never takes the focus from the field.
class KeyboardToggleButton : public QWidget
{
    Q_OBJECT
public:
    explicit KeyboardToggleButton(bool light = false, QWidget *parent = nullptr);

    bool isWanted() const;
    QString caption() const; // as shown: upper case
    bool isSelected() const;

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void refresh();

    VirtualKeyboard &m_keyboard;
    bool m_light;
    PressInk *m_ink = nullptr;
    QLabel *m_icon = nullptr;
    QLabel *m_caption = nullptr;
};

// The small text button beside the fields of the sign-in dialog and the
// pairing screen; right-aligned in the width it is given. Shows nothing in
// the off mode.
class KeyboardTextToggle : public QWidget
{
    Q_OBJECT
public:
    explicit KeyboardTextToggle(QWidget *parent = nullptr);

    QString text() const;

private:
    void refresh();

    VirtualKeyboard &m_keyboard;
    PressInk *m_ink = nullptr;
    QLabel *m_icon = nullptr;
    QLabel *m_text = nullptr;
};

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
