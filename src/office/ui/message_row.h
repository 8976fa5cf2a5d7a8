#pragma once

#include "kit/press_ink.h"
#include "kit/screen_namespaces.h"
#include "office/till_message.h"

namespace velk::office {

// One till message in the list: the mail icon (an exclamation mark in
// yellow for an important one), the title, bold while unread and yellow
// when important, the detail line under it, and a blue dot while unread.
// A new message changes the row in place.
class MessageRow : public PressInk
{
    Q_OBJECT
public:
    MessageRow(bool officeLook, QWidget *parent = nullptr);

    void setMessage(TillMessage message);
    const TillMessage &message() const { return m_message; }
    // Whether the title is drawn bold, as a person sees it.
    bool titleBold() const { return !m_message.read; }
    bool showsDot() const { return !m_message.read; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TillMessage m_message;
    bool m_officeLook;
};

} // namespace velk::office
