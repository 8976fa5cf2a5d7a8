#pragma once

#include "kit/screen_namespaces.h"
#include "till/payment/prepayment_entry.h"

#include <QList>
#include <QWidget>

class QLabel;

namespace velk::kit {
class Chip;
class Keypad;
class PrimaryButton;
} // namespace velk::kit

namespace velk::till {

// The body of the prepayment dialog: the order total, the payment method
// chips, the amount typed with what would remain, the keypad and the accept
// button, which closes the dialog with the one payment while the amount is
// above 0 and below the total.
class PrepaymentPanel : public QWidget
{
    Q_OBJECT
public:
    PrepaymentPanel(const QString &currency, qint64 total, bool roundTotals, QWidget *parent = nullptr);

    const PrepaymentEntry &entry() const { return m_entry; }
    Chip *methodChip(const QString &key) const;
    QLabel *amountLine() const { return m_amount; }
    QLabel *remainderLine() const { return m_remainder; }
    Keypad *keypad() const { return m_keypad; }
    PrimaryButton *confirm() const { return m_confirm; }

private:
    void press(const QString &key);
    void refresh();

    PrepaymentEntry m_entry;
    QStringList m_keys;
    QList<Chip *> m_chips;
    QLabel *m_amount = nullptr;
    QLabel *m_remainder = nullptr;
    Keypad *m_keypad = nullptr;
    PrimaryButton *m_confirm = nullptr;
};

} // namespace velk::till
