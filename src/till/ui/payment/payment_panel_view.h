#pragma once

#include "kit/screen_namespaces.h"
#include "till/payment/payment_panel.h"

#include <QList>
#include <QWidget>

class QBoxLayout;
class QLabel;

namespace velk::kit {
class Chip;
class Keypad;
class PrimaryButton;
class ToggleSwitch;
} // namespace velk::kit

namespace velk::till {

class CashAmount;

// The body of the payment dialog: the summary (service charge, tips,
// rounding, total, payments taken, change, methods) beside the entry
// (quick cash, the amount, the keypad), side by side from 560 wide and one
// above the other below that, with the accept button in the footer. Taps go
// to the panel and the widgets follow in place; the last payment closes the
// modal with the result.
class PaymentPanelView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTwoColumnsFrom = 560;
    static constexpr int kEntryWidth = 300;

    PaymentPanelView(QString currency, qint64 due, PaymentPanel::Terms terms,
                     PaymentPanel::ProgressAction onProgress, QWidget *parent = nullptr);

    const PaymentPanel &panel() const { return m_panel; }
    bool isTwoColumns() const { return m_twoColumns; }

    // What a person reads and taps, for the tests and the gallery.
    Keypad *keypad() const { return m_keypad; }
    PrimaryButton *acceptButton() const { return m_accept; }
    kit::ToggleSwitch *serviceSwitch() const { return m_serviceSwitch; }
    Chip *methodChip(const QString &key) const;
    Chip *tipChip(int percent) const;
    // The exact-amount tile first, then the quick-cash tiles in view.
    QList<CashAmount *> cashTiles() const;

    // The whole state again, in place.
    void refresh();

    // Anything changed since the dialog opened (an entry, the method, the
    // tip or the service charge, a payment): a stray tap beside the card
    // must not throw it away.
    bool hasInput() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildSummary();
    QWidget *buildEntry();
    void accept();
    void placeColumns();
    QString methodLabel(const QString &key) const;
    QString withCurrency(qint64 amount) const;
    // Hidden, it keeps its room: the blocks that come and go with the method
    // and the amounts never move the accept button under a finger.
    static void keepRoomWhenHidden(QWidget *widget);

    PaymentPanel m_panel;
    QString m_currency;
    QStringList m_methodKeys;
    QString m_firstMethod;
    int m_firstTipPercent = 0;
    bool m_firstServiceOn = false;
    bool m_twoColumns = true;
    bool m_placed = false;

    QBoxLayout *m_columns = nullptr;
    QWidget *m_entryColumn = nullptr;
    QWidget *m_serviceRow = nullptr;
    QLabel *m_serviceAmount = nullptr;
    kit::ToggleSwitch *m_serviceSwitch = nullptr;
    QWidget *m_tipsBlock = nullptr;
    QList<Chip *> m_tipChips;
    QWidget *m_roundingRow = nullptr;
    QLabel *m_roundingAmount = nullptr;
    QLabel *m_total = nullptr;
    QWidget *m_paidBlock = nullptr;
    QBoxLayout *m_paidRows = nullptr;
    QList<QLabel *> m_paidLabels; // label and amount of each payment row
    QLabel *m_remaining = nullptr;
    QWidget *m_changeRow = nullptr;
    QLabel *m_change = nullptr;
    QList<Chip *> m_methodChips;
    QWidget *m_quickBlock = nullptr;
    QList<CashAmount *> m_cashTiles; // exact amount, then one per quick-cash place
    QLabel *m_entryCaption = nullptr;
    QLabel *m_entryAmount = nullptr;
    Keypad *m_keypad = nullptr;
    PrimaryButton *m_accept = nullptr;
};

} // namespace velk::till
