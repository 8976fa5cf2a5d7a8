#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

#include <functional>

#include "platform/namespaces.h"

class QLabel;

namespace velk::kit {

class PressInk;

// A field that cannot be typed in: its text with an icon at the end; a tap
// anywhere runs the tap action (a date, a time, a value picked elsewhere).
class OfficePickerField : public QWidget
{
    Q_OBJECT
public:
    OfficePickerField(const QString &text, QChar icon, std::function<void()> onTap,
                      QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    PressInk *tapArea() const { return m_ink; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PressInk *m_ink = nullptr;
    QLabel *m_text = nullptr;
};

} // namespace velk::kit
