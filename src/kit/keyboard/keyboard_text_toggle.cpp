/*
 * Builds a small button of icon and text that opens and closes the on-screen keyboard. A tap only
 * calls toggle() on the shared controller; the look changes in refresh(), which runs on the
 * controller's changed signal and for the texts bound with bindTexts().
 */
#include "kit/keyboard/keyboard_text_toggle.h"

#include "i18n/l.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/keyboard/virtual_keyboard.h"
#include "kit/plain_label.h"
#include "kit/press_ink.h"
#include "kit/retranslate.h"
#include "kit/sounds.h"
#include "kit/theme.h"

#include <QHBoxLayout>

namespace velk::kit {

KeyboardTextToggle::KeyboardTextToggle(QWidget *parent)
    : QWidget(parent)
    , m_keyboard(VirtualKeyboard::instance())
{
    markKeyboardPart(this);
    setFocusPolicy(Qt::NoFocus);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);

    auto *face = new QWidget;
    auto *line = new QHBoxLayout(face);
    line->setContentsMargins(8, 6, 8, 6);
    line->setSpacing(6);
    m_icon = passiveLabel(face);
    m_icon->setFont(kit::iconFont(18));
    m_text = passiveLabel(face);
    kit::setFont(m_text, 13);
    QPalette grey = palette();
    grey.setColor(QPalette::WindowText, QColor::fromRgba(palette::lightSecondary));
    m_icon->setPalette(grey);
    m_text->setPalette(grey);
    line->addWidget(m_icon);
    line->addWidget(m_text);

    m_ink = new PressInk(face, this);
    // The button and its ink both decline the focus, so a tap leaves it in the field being typed
    // into.
    m_ink->setFocusable(false);
    m_ink->setRadius(8);
    m_ink->setOnTap([this] { m_keyboard.toggle(); });
    row->addWidget(m_ink);

    connect(&m_keyboard, &VirtualKeyboard::changed, this, &KeyboardTextToggle::refresh);
    // Comes last because refresh() writes to both labels, which have to exist by then.
    bindTexts(this, [this] { refresh(); });
}

QString KeyboardTextToggle::text() const
{
    return m_text->text();
}

void KeyboardTextToggle::refresh()
{
    const bool open = m_keyboard.isOpen();
    m_icon->setText(QString(open ? kit::icon::keyboardHide : kit::icon::keyboard));
    m_text->setText(open ? l().keyboardHide : l().keyboardShow);
    // Only the mode counts here: the button stays visible even with no field connected.
    setVisible(m_keyboard.mode() != KeyboardMode::Off);
}

} // namespace velk::kit
