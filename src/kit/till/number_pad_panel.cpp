/*
 * Ties a display, a keypad and a confirm button to one number entry. Each key goes through press()
 * into the entry, and refresh() then brings the display and the button's action in line with it.
 */
#include "kit/till/number_pad_panel.h"

#include "i18n/l.h"
#include "kit/navigator.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/till/display_box.h"
#include "kit/till/keypad.h"
#include "kit/till/primary_button.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velk::kit {

NumberPadPanel::NumberPadPanel(std::optional<qint64> initial, qint64 min, qint64 max, QWidget *parent)
    : QWidget(parent)
    , m_entry(initial)
    , m_min(min)
    , m_max(max)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(12);
    auto *box = new DisplayBox(this);
    m_display = box->addLine(34, 700, palette::tillText);
    m_display->setObjectName(QStringLiteral("numberDisplay"));
    column->addWidget(box);
    m_keypad = new Keypad(
        NumberEntry::keys(), [this](const QString &key) { press(key); }, 64, 8, this);
    column->addWidget(m_keypad);
    m_confirm = new PrimaryButton(l().done, {}, std::nullopt, this);
    column->addWidget(m_confirm);
    // The display and the button must exist by now; this shows the proposed value before the first
    // key.
    refresh();
    // Where each key is, for support logs and the end-to-end roads.
    setObjectName(QStringLiteral("numberPad"));
    new ScreenPlaces(this);
}

void NumberPadPanel::press(const QString &key)
{
    m_entry.press(key);
    refresh();
}

void NumberPadPanel::refresh()
{
    m_display->setText(m_entry.display());
    if (m_entry.isValid(m_min, m_max)) {
        // The action carries a copy of the number, so refresh() has to follow each change to the
        // entry.
        m_confirm->setAction(
            [this, value = *m_entry.value()] { Navigator::of(this)->popFromWith(this, value); });
    } else {
        // Clearing the action drops the last valid number, which could otherwise still be
        // confirmed.
        m_confirm->setAction({});
    }
}

} // namespace velk::kit
