#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

#include "platform/namespaces.h"

class QLabel;

namespace velk::kit {

class PressInk;
class VirtualKeyboard;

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

} // namespace velk::kit
