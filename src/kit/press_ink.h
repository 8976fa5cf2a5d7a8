#pragma once

#include <QWidget>

#include <functional>

#include "platform/namespaces.h"

namespace velk::kit {

// Press feedback for the program's own tiles, keys and bar buttons: the
// content drawn over a tint (white at 15 %) while a pointer is down on it or
// while it is selected, and a tap action on a completed tap. Content that
// changes with the press listens to pressedChanged().
class PressInk : public QWidget
{
    Q_OBJECT
public:
    explicit PressInk(QWidget *content = nullptr, QWidget *parent = nullptr);

    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

    // No action: the wrapper does not react to taps (and drops a press it shows).
    void setOnTap(std::function<void()> onTap);
    void setRadius(qreal radius);
    // The on-screen keyboard's keys turn this off so a key press never takes
    // the focus from the field being typed into.
    void setFocusable(bool focusable);
    void setSelected(bool selected);

    bool isPressed() const { return m_pressed; }
    bool isSelected() const { return m_selected; }
    bool isTinted() const { return m_pressed || m_selected; }

Q_SIGNALS:
    void pressedChanged(bool pressed);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void setPressed(bool pressed);

    QWidget *m_content = nullptr;
    std::function<void()> m_onTap;
    qreal m_radius = 0;
    bool m_selected = false;
    bool m_pressed = false;
};

} // namespace velk::kit
