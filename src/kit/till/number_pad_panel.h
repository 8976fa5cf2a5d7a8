#pragma once

#include "core/numbers/number_entry.h"
#include "platform/namespaces.h"

#include <QWidget>

class QLabel;

namespace velk::kit {

class Keypad;
class PrimaryButton;

// The body of the number keypad: the display, the keypad and "Done", which
// closes the dialog with the number while it lies within the bounds.
class NumberPadPanel : public QWidget
{
    Q_OBJECT
public:
    NumberPadPanel(std::optional<qint64> initial, qint64 min, qint64 max, QWidget *parent = nullptr);

    QLabel *display() const { return m_display; }
    Keypad *keypad() const { return m_keypad; }
    PrimaryButton *confirm() const { return m_confirm; }

private:
    void press(const QString &key);
    void refresh();

    NumberEntry m_entry;
    qint64 m_min;
    qint64 m_max;
    QLabel *m_display = nullptr;
    Keypad *m_keypad = nullptr;
    PrimaryButton *m_confirm = nullptr;
};

} // namespace velk::kit
