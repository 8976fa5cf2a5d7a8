#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "platform/namespaces.h"

class QWidget;

namespace velk::kit {

// Says in the screen log where a screen draws the controls a person taps,
// as "places <screen's object name>: name@x,y | name@x,y": the centre of
// each in the window, a button by its caption, a field by its object name.
// Only what can be seen is named (a row scrolled away is not); the line is
// written again whenever it changes, and never while the log is off. Support
// logs and the end-to-end roads read it.
class ScreenPlaces : public QObject
{
    Q_OBJECT
public:
    // Watches `screen` for as long as it lives.
    explicit ScreenPlaces(QWidget *screen);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void schedule();
    void write();

    QPointer<QWidget> m_screen;
    QString m_logged;
    bool m_pending = false;
};

} // namespace velk::kit
