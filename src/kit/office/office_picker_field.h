#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

#include <functional>

#include "platform/namespaces.h"

class QAbstractButton;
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
    // A value that may be taken away: with an action, a cross in place of the
    // icon runs it; without one, the icon is back.
    void setClear(std::function<void()> onClear);
    PressInk *tapArea() const { return m_ink; }
    QAbstractButton *clearButton() const { return m_clear; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PressInk *m_ink = nullptr;
    QLabel *m_text = nullptr;
    QLabel *m_icon = nullptr;
    QAbstractButton *m_clear = nullptr;
    std::function<void()> m_onClear;
};

} // namespace velk::kit
