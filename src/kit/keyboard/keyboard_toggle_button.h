#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

#include "platform/namespaces.h"

class QLabel;

namespace velk::kit {

class PressInk;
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

} // namespace velk::kit
