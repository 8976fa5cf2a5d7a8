#include "kit/keyboard/virtual_keyboard_host.h"

#include "kit/keyboard/keyboard_panel.h"
#include "kit/keyboard/modal_keyboard_button.h"
#include "kit/keyboard/virtual_keyboard.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace velk::kit {

namespace {

bool isTouch(const QMouseEvent *event)
{
    if (event->pointerType() == QPointingDevice::PointerType::Finger)
        return true;
    const QInputDevice *device = event->device();
    return device && device->type() == QInputDevice::DeviceType::TouchScreen;
}

bool isTextField(QWidget *widget)
{
    while (widget && widget->focusProxy())
        widget = widget->focusProxy();
    return VirtualKeyboard::configOf(widget).has_value();
}

// The controls a press at `target` would give the focus to, nearest first,
// as the toolkit looks for them: enabled ones that take the focus by click.
QList<QWidget *> clickFocusChain(QWidget *target)
{
    QList<QWidget *> chain;
    for (QWidget *w = target; w; w = w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus)
            chain << w;
        if (w->isWindow())
            break;
    }
    return chain;
}

} // namespace

VirtualKeyboardHost::VirtualKeyboardHost(QWidget *content, QWidget *parent)
    : QWidget(parent)
    , m_keyboard(VirtualKeyboard::instance())
    , m_content(content)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_content, 1);

    // Until the floating toggle exists, the host watches for its first need
    // in its stead; from then on the toggle follows the focus itself.
    connect(qApp, &QApplication::focusChanged, this, &VirtualKeyboardHost::makeModalButtonIfWanted);

    connect(&m_keyboard, &VirtualKeyboard::changed, this, &VirtualKeyboardHost::refresh);
    connect(&m_keyboard, &VirtualKeyboard::fieldVisibilityWanted, this,
            &VirtualKeyboardHost::ensureFieldVisible);
    m_content->installEventFilter(this);
    qApp->installEventFilter(this);
    refresh();
}

VirtualKeyboardHost::~VirtualKeyboardHost()
{
    restoreFocusPolicies();
}

KeyboardPanel *VirtualKeyboardHost::panel()
{
    if (!m_panel) {
        // Hidden, it takes no room: the content keeps the whole height.
        m_panel = new KeyboardPanel(this);
        m_panel->hide();
        static_cast<QVBoxLayout *>(layout())->addWidget(m_panel);
    }
    return m_panel;
}

ModalKeyboardButton *VirtualKeyboardHost::modalButton()
{
    if (!m_modalButton) {
        m_modalButton = new ModalKeyboardButton(this);
        connect(m_modalButton, &ModalKeyboardButton::wantedChanged, this,
                &VirtualKeyboardHost::placeModalButton);
        disconnect(qApp, &QApplication::focusChanged, this, &VirtualKeyboardHost::makeModalButtonIfWanted);
        placeModalButton();
    }
    return m_modalButton;
}

void VirtualKeyboardHost::makeModalButtonIfWanted()
{
    if (!m_modalButton && ModalKeyboardButton::isWantedNow(m_keyboard))
        modalButton();
}

void VirtualKeyboardHost::refresh()
{
    if (m_keyboard.isOpen())
        panel()->show();
    else if (m_panel)
        m_panel->hide();
    makeModalButtonIfWanted();
    placeModalButton();
}

void VirtualKeyboardHost::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeModalButton();
}

void VirtualKeyboardHost::placeModalButton()
{
    if (!m_modalButton)
        return;
    const QSize size = m_modalButton->toggle()->sizeHint();
    const QRect area = m_content->geometry();
    m_modalButton->setGeometry(area.right() + 1 - ModalKeyboardButton::kMargin - size.width(),
                               area.bottom() + 1 - size.height(), size.width(), size.height());
    m_modalButton->raise();
}

void VirtualKeyboardHost::ensureFieldVisible()
{
    // After the next frame, when the panel has taken its place, and once more
    // after the one that follows, when the content above has been laid out
    // shorter.
    QTimer::singleShot(0, this, [this] {
        scrollFocusIntoView();
        QTimer::singleShot(0, this, &VirtualKeyboardHost::scrollFocusIntoView);
    });
}

void VirtualKeyboardHost::scrollFocusIntoView()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !focus->isVisible() || !m_content->isAncestorOf(focus))
        return;
    // Innermost area first: each one scrolls just far enough for the bottom
    // edge, and never back up.
    for (QWidget *w = focus->parentWidget(); w && w != this; w = w->parentWidget()) {
        auto *area = qobject_cast<QAbstractScrollArea *>(w);
        if (!area || !area->viewport()->isAncestorOf(focus))
            continue;
        QWidget *viewport = area->viewport();
        const int bottom = focus->mapTo(viewport, QPoint(0, focus->height())).y();
        const int overflow = bottom - viewport->height();
        if (overflow > 0) {
            QScrollBar *bar = area->verticalScrollBar();
            bar->setValue(bar->value() + overflow);
        }
    }
}

bool VirtualKeyboardHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        placeModalButton();
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        // Seen at the window, before the toolkit hands the focus to whatever
        // was pressed.
        if (auto *window = qobject_cast<QWindow *>(watched))
            onPress(window, static_cast<QMouseEvent *>(event));
    }
    return false;
}

void VirtualKeyboardHost::onPress(QWindow *window, QMouseEvent *event)
{
    QWidget *top = this->window();
    if (!isVisible() || top->windowHandle() != window)
        return;
    QWidget *field = QApplication::focusWidget();
    if (!field || !isAncestorOf(field) || !isTextField(field))
        return;
    QWidget *target = top->childAt(event->position().toPoint());
    if (!target)
        target = top;
    if (!isAncestorOf(target) && target != this)
        return;
    if (target == field || field->isAncestorOf(target) || isKeyboardPart(target))
        return;
    const QList<QWidget *> takers = clickFocusChain(target);
    // Another field takes the focus as usual.
    if (!takers.isEmpty() && isTextField(takers.first()))
        return;
    if (isTouch(event) && m_keyboard.isOpen()) {
        // The field keeps the focus and the panel stays; the tapped control
        // still gets its tap, it just does not take the focus this once.
        restoreFocusPolicies();
        for (QWidget *w : takers) {
            m_heldPolicies.append({w, w->focusPolicy()});
            w->setFocusPolicy(Qt::NoFocus);
        }
        if (!m_heldPolicies.isEmpty())
            QTimer::singleShot(0, this, &VirtualKeyboardHost::restoreFocusPolicies);
        return;
    }
    // A mouse or pen, or the panel closed: the field lets go of the focus, as
    // a desktop field does when the pointer goes down elsewhere.
    if (takers.isEmpty())
        field->clearFocus();
}

void VirtualKeyboardHost::restoreFocusPolicies()
{
    for (const auto &[widget, policy] : std::as_const(m_heldPolicies)) {
        if (widget)
            widget->setFocusPolicy(policy);
    }
    m_heldPolicies.clear();
}

} // namespace velk::kit
