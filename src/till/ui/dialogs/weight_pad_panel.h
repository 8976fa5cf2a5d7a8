#pragma once

#include "kit/screen_namespaces.h"
#include "till/dialogs/weight_entry.h"

#include <QWidget>

class QLabel;

namespace velk::kit {
class Keypad;
class PrimaryButton;
} // namespace velk::kit

namespace velk::till {

// The body of the weight keypad: the weight with its unit, the amount line
// at the unit price, the keypad and "Done", which closes the dialog with the
// weight (to the thousandth) while it is above 0 and at most 99 999.
class WeightPadPanel : public QWidget
{
    Q_OBJECT
public:
    WeightPadPanel(std::optional<double> initial, const QString &unit, qint64 unitPrice,
                   QWidget *parent = nullptr);

    QLabel *display() const { return m_display; }
    QLabel *amountLine() const { return m_amount; }
    Keypad *keypad() const { return m_keypad; }
    PrimaryButton *confirm() const { return m_confirm; }

private:
    void press(const QString &key);
    void refresh();

    WeightEntry m_entry;
    QString m_unitLabel;
    qint64 m_unitPrice;
    QLabel *m_display = nullptr;
    QLabel *m_amount = nullptr;
    Keypad *m_keypad = nullptr;
    PrimaryButton *m_confirm = nullptr;
};

} // namespace velk::till
