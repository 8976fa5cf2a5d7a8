/*
 * Shows a weight as it is typed, prices it, and closes the dialog with the number. The WeightEntry
 * alone holds what was typed: each key goes through press into the entry, and refresh then redraws
 * both lines and sets the confirm action again from it.
 */
#include "till/ui/dialogs/weight_pad_panel.h"

#include "core/numbers/format.h"
#include "i18n/l.h"
#include "kit/navigator.h"
#include "kit/theme.h"
#include "kit/till/display_box.h"
#include "kit/till/keypad.h"
#include "kit/till/primary_button.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velk::till {

WeightPadPanel::WeightPadPanel(std::optional<double> initial, const QString &unit, qint64 unitPrice,
                               QWidget *parent)
    : QWidget(parent)
    , m_entry(unit, initial)
    , m_unitLabel(unitLabel(unit, {l().unitKg, l().unitG, l().unitL, l().unitMl}))
    , m_unitPrice(unitPrice)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(12);
    auto *box = new DisplayBox(this);
    m_display = box->addLine(34, 700, palette::tillText);
    m_display->setObjectName(QStringLiteral("weightDisplay"));
    m_amount = box->addLine(16, 400, palette::tillSecondary);
    m_amount->setObjectName(QStringLiteral("weightAmount"));
    column->addWidget(box);
    m_keypad = new Keypad(
        m_entry.keys(), [this](const QString &key) { press(key); }, 64, 8, this);
    column->addWidget(m_keypad);
    m_confirm = new PrimaryButton(l().done, {}, std::nullopt, this);
    column->addWidget(m_confirm);
    // Shows the initial weight and sets the confirm action before the first key is pressed.
    refresh();
}

void WeightPadPanel::press(const QString &key)
{
    m_entry.press(key);
    refresh();
}

void WeightPadPanel::refresh()
{
    m_display->setText(m_entry.display() + u' ' + m_unitLabel);
    m_amount->setText(QStringLiteral("× ") + formatMoney(m_unitPrice) + QStringLiteral(" = ") +
                      formatMoney(m_entry.amount(m_unitPrice)));
    // The action carries a copy of the weight, so it has to be replaced after each key. Clearing
    // it for an invalid entry matters too: the old action would still close the dialog with the
    // earlier weight. The value is dereferenced only once isValid has passed.
    if (m_entry.isValid()) {
        m_confirm->setAction(
            [this, value = *m_entry.value()] { Navigator::of(this)->popFromWith(this, value); });
    } else {
        m_confirm->setAction({});
    }
}

} // namespace velk::till
