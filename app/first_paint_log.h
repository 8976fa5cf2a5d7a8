#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace velk {

// Says in the screen log when a screen has been drawn for the first time
// ("painted: LoginScreen"): support logs see how long a start took to show
// something, and the start-up benchmark stops its clock there. Watches one
// widget and goes once it has logged or the widget is gone.
class FirstPaintLog : public QObject
{
public:
    static void watch(QWidget *screen);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FirstPaintLog(QWidget *screen);
    QPointer<QWidget> m_screen;
};

} // namespace velk
