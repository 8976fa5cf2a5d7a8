#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <chrono>

namespace velk {

// Waits for a widget's first paint to have gone out to the window system.
// Start-up holds back work that may block the UI thread (the credential
// store can start a session bus on demand) until the first screen is drawn.
class FirstPaintWait : public QObject
{
    Q_OBJECT
public:
    // Returns once `widget` has been drawn, when it is gone, or after `cap`
    // (a window the system never exposes must not hold the start for ever).
    static QCoro::Task<> until(QWidget *widget, std::chrono::milliseconds cap);

Q_SIGNALS:
    void drawn();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FirstPaintWait(QWidget *widget);
    QPointer<QWidget> m_widget;
};

} // namespace velk
