#pragma once

#include "core/json.h"
#include "kit/screen_namespaces.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

class QLabel;

namespace velk::kit {
class TextBlock;
} // namespace velk::kit

namespace velk::office {

// The content of one message's modal: its time in small grey type when it
// has one, then its text. Author, location and kind stay in the list.
class MessageDetailSheet : public QWidget
{
    Q_OBJECT
public:
    MessageDetailSheet(const Json &message, bool officeLook, QWidget *parent = nullptr);

    QLabel *timeLabel() const { return m_time; }
    TextBlock *bodyText() const { return m_body; }

private:
    QLabel *m_time = nullptr;
    TextBlock *m_body = nullptr;
};

// The message in a centred modal 440 wide titled with its title; done when
// the modal is closed (its close control or a tap beside it).
QCoro::Task<> showMessageDetail(QWidget *context, Json message, bool officeLook);

} // namespace velk::office
