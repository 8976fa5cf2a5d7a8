#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QTest>
#include <QWidget>

// Types text the way a keyboard would, character by character (QTest's key
// helpers take ASCII only).
inline void typeText(QWidget *target, const QString &text)
{
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(target, &release);
    }
}

// Lets queued work run, closed routes' deletion and route results included.
inline void settle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Clicks a control in its middle, on whatever child draws there, once it
// shows (a button inside an ink, a field's tap area).
inline void tapControl(QWidget *control)
{
    QVERIFY(control);
    QTRY_VERIFY(control->isVisible());
    const QPoint middle = control->rect().center();
    QWidget *target = control;
    while (QWidget *child = target->childAt(target->mapFrom(control, middle)))
        target = child;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(control, middle));
}
