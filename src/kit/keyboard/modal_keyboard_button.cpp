/*
 * Shows or hides a floating keyboard toggle according to where the focus is. Each focus change and
 * each change the keyboard announces runs the same test again, and only a different answer changes
 * the visibility and is signalled to the host, which does the placing. The test is static so that
 * the host can ask it before a button exists.
 */
#include "kit/keyboard/modal_keyboard_button.h"

#include "kit/keyboard/virtual_keyboard.h"
#include "kit/modal.h"
#include "kit/theme.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velk::kit {

namespace {

constexpr QRgb kFloatingFill = 0xFF232326;
constexpr qreal kFloatingRadius = 10;

} // namespace

ModalKeyboardButton::ModalKeyboardButton(QWidget *parent)
    : QWidget(parent)
    , m_keyboard(VirtualKeyboard::instance())
{
    markKeyboardPart(this);
    // Taking the focus would take it out of the dialog's field, and the button would then no
    // longer be wanted.
    setFocusPolicy(Qt::NoFocus);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    m_toggle = new KeyboardToggleButton(false, this);
    box->addWidget(m_toggle);
    connect(&m_keyboard, &VirtualKeyboard::changed, this, &ModalKeyboardButton::refresh);
    connect(qApp, &QApplication::focusChanged, this, &ModalKeyboardButton::refresh);
    refresh();
}

bool ModalKeyboardButton::isWanted() const
{
    return isWantedNow(m_keyboard);
}

bool ModalKeyboardButton::isWantedNow(const VirtualKeyboard &keyboard)
{
    if (keyboard.isOpen() || keyboard.mode() == KeyboardMode::Off)
        return false;
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !focus->isVisible())
        return false;
    const auto config = VirtualKeyboard::configOf(focus);
    if (!config || config->type == KeyboardInputType::None)
        return false;
    // The field may sit at any depth, so the whole parent chain is searched for a ModalRoute.
    for (QWidget *w = focus; w; w = w->parentWidget()) {
        if (qobject_cast<ModalRoute *>(w))
            return true;
    }
    return false;
}

void ModalKeyboardButton::refresh()
{
    const bool wanted = isWanted();
    // m_shown is empty until the first call, so the constructor's refresh() sets the visibility
    // even when the answer is false.
    if (m_shown && *m_shown == wanted)
        return;
    m_shown = wanted;
    setVisible(wanted);
    if (wanted)
        raise();
    Q_EMIT wantedChanged(wanted);
}

void ModalKeyboardButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The same radius clips the child in resizeEvent(), so fill and clip must change together.
    shape.addRoundedRect(QRectF(rect()), kFloatingRadius, kFloatingRadius);
    painter.fillPath(shape, QColor::fromRgba(kFloatingFill));
}

void ModalKeyboardButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The press tint of the button inside stays within the rounded box.
    clipToRoundedBox(this, kFloatingRadius);
}

} // namespace velk::kit
