#pragma once

#include <QList>
#include <QPair>
#include <QPointer>
#include <QWidget>

#include "platform/namespaces.h"

namespace velk::kit {

class KeyboardPanel;
class ModalKeyboardButton;
class VirtualKeyboard;

// Wraps the window's content for the on-screen keyboard:
//
//   auto *host = new VirtualKeyboardHost(content, window);  // takes `content`
//   windowLayout->addWidget(host);
//   VirtualKeyboard::instance().load();                     // once, at start
//
// While the panel is open it sits at the bottom, 296 high, and the content
// above gets the window's height less the panel's, so pages and dialogs lay
// themselves out in the space that is left; the focused field is scrolled
// into view above it. Over the content's bottom-right corner the host keeps
// the floating toggle for fields in dialogs.
//
// The panel and the floating toggle are made the first time they are wanted
// (or asked for): a window whose first screens never type pays for neither.
//
// It also owns the focus rule of the window: while the panel is open, a touch
// outside the focused field leaves the field focused (the tapped control
// still gets its tap); a mouse click outside it, or any press while the panel
// is closed, takes the focus away. The panel and the toggle buttons count as
// part of the field.
class VirtualKeyboardHost : public QWidget
{
    Q_OBJECT
public:
    explicit VirtualKeyboardHost(QWidget *content, QWidget *parent = nullptr);
    ~VirtualKeyboardHost() override;

    QWidget *content() const { return m_content; }
    // Made here if not yet.
    KeyboardPanel *panel();
    ModalKeyboardButton *modalButton();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void makeModalButtonIfWanted();
    void placeModalButton();
    void ensureFieldVisible();
    void scrollFocusIntoView();
    void onPress(QWindow *window, QMouseEvent *event);
    void restoreFocusPolicies();

    VirtualKeyboard &m_keyboard;
    QWidget *m_content;
    KeyboardPanel *m_panel = nullptr;
    ModalKeyboardButton *m_modalButton = nullptr;
    // Controls kept from taking the focus during one touch.
    QList<QPair<QPointer<QWidget>, Qt::FocusPolicy>> m_heldPolicies;
};

} // namespace velk::kit
