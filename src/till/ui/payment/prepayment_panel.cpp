/*
 * Lets the cashier choose a method and type a part of an order's total, and closes the dialog with
 * the resulting payment. PrepaymentEntry holds the method and the amount and judges them; chip
 * taps and keypad keys change it and then call refresh, which updates the labels and the confirm
 * button. The menu is read from OfflineStore during construction only, so the methods offered stay
 * fixed while the panel is open.
 */
#include "till/ui/payment/prepayment_panel.h"

#include "core/numbers/format.h"
#include "i18n/l.h"
#include "i18n/string_table.h"
#include "kit/flow_layout.h"
#include "kit/fonts.h"
#include "kit/navigator.h"
#include "kit/theme.h"
#include "kit/till/chip.h"
#include "kit/till/keypad.h"
#include "kit/till/primary_button.h"
#include "kit/till/till_controls.h"
#include "printing/payment_methods.h"
#include "sync/offline_store.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velk::till {

PrepaymentPanel::PrepaymentPanel(const QString &currency, qint64 total, bool roundTotals, QWidget *parent)
    : QWidget(parent)
    , m_entry(total, roundTotals, defaultPaymentMethodKey(OfflineStore::instance().menu().get()))
    , m_keys(activePaymentMethodKeys(OfflineStore::instance().menu().get()))
{
    // Everything above the button scrolls when the window is short; the
    // button stays in view.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 12);
    column->setSpacing(12);

    QLabel *header = tillLabel(QString(), 16, 600, palette::tillText, content);
    header->setObjectName(QStringLiteral("orderTotal"));
    // trimmed removes the blank that an empty currency can leave at the end of the sentence.
    header->setText(fmt(l().orderTotal, {{QStringLiteral("amount"), formatMoney(m_entry.total())},
                                         {QStringLiteral("currency"), currency}})
                        .trimmed());
    column->addWidget(header);

    auto *methods = new QWidget(content);
    auto *flow = new FlowLayout(methods, kTillGap);
    // Chips are added in the order of m_keys, since refresh and methodChip pair a key with its
    // chip by index.
    for (const QString &key : m_keys) {
        auto *chip = new Chip(paymentMethodLabel(l(), key, OfflineStore::instance().menu().get()),
                              std::nullopt, key == m_entry.method(), methods);
        connect(chip, &QAbstractButton::clicked, this, [this, key] {
            m_entry.setMethod(key);
            refresh();
        });
        flow->addWidget(chip);
        m_chips.append(chip);
    }
    column->addWidget(methods);

    QLabel *depositing = tillLabel(QString(), 14, 400, palette::tillSecondary, content);
    depositing->setText(l().depositingNow);
    column->addWidget(depositing);
    m_amount = tillLabel(QString(), 34, 700, palette::tillText, content);
    m_amount->setObjectName(QStringLiteral("prepaymentAmount"));
    column->addWidget(m_amount);
    m_remainder = tillLabel(QString(), 15, 400, palette::tillSecondary, content);
    m_remainder->setObjectName(QStringLiteral("prepaymentRemainder"));
    column->addWidget(m_remainder);

    m_keypad = new Keypad(
        NumberEntry::keys(), [this](const QString &key) { press(key); }, 64, 8, content);
    column->addWidget(m_keypad);
    m_confirm = new PrimaryButton(l().acceptPrepayment, {}, std::nullopt, this);
    setScrollingBody(this, content, m_confirm);
    // Has to come last: refresh writes to the amount, the remainder and the confirm button without
    // null checks.
    refresh();
}

// Gives null for a key that the menu did not offer at construction.
Chip *PrepaymentPanel::methodChip(const QString &key) const
{
    const qsizetype index = m_keys.indexOf(key);
    return index >= 0 ? m_chips[index] : nullptr;
}

// Keys go to the entry unfiltered; it decides what they do to the amount, and the refresh shows
// the outcome.
void PrepaymentPanel::press(const QString &key)
{
    m_entry.press(key);
    refresh();
}

// Brings every changing widget in line with m_entry, and must follow each change to it, because
// the confirm button keeps a copy of the result made here.
void PrepaymentPanel::refresh()
{
    for (qsizetype i = 0; i < m_keys.size(); ++i)
        m_chips[i]->setData(m_chips[i]->text(), std::nullopt, m_keys[i] == m_entry.method());
    m_amount->setText(formatMoney(m_entry.amount()));
    m_remainder->setVisible(m_entry.showsRemainder());
    m_remainder->setText(
        fmt(l().remainingAfter, {{QStringLiteral("amount"), formatMoney(m_entry.remainder())}}));
    // An amount that can't be accepted turns the remainder line to the error colour; the same test
    // decides below whether the button gets an action.
    setTextColour(m_remainder, m_entry.isValid() ? palette::tillSecondary : palette::error);
    m_confirm->setText(m_entry.isWholeAmount() ? l().fullAmountAtTill : l().acceptPrepayment);
    if (m_entry.isValid()) {
        // The result is captured by value, so a tap returns the payment as it stood at the latest
        // refresh, matching the amount on screen.
        m_confirm->setAction(
            [this, result = m_entry.result()] { Navigator::of(this)->popFromWith(this, result); });
    } else {
        m_confirm->setAction({});
    }
}

} // namespace velk::till
