#pragma once

#include "platform/namespaces.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace velk::kit {

// Says in the screen log which control holds the keyboard and, for a text
// field or a drop-down, what it holds: "focus: staffName | Lola", written
// when the keyboard moves, the text changes or the field is renamed. The
// end-to-end roads read it to type only once a tap has given the field the
// keyboard, and to know the keys arrived; support logs see what a person
// typed where. It watches only while the screen log is on.
//
// A secret (a PIN, a password, a code) is never written: a field that hides
// what is typed (a password echo mode), that tells input methods its text is
// sensitive, or that is marked with markSecret() is said by its length
// alone ("staffPin | 4 hidden"). A field once seen hiding its text stays a
// secret when an eye shows it; one whose eye may be opened before it takes
// the keyboard is marked.
class FocusLog : public QObject
{
public:
    // Starts watching the application's keyboard, once; nothing while the
    // screen log is off.
    static void install();

    // Watches for as long as it lives (the application's, or a test's).
    explicit FocusLog(QObject *parent = nullptr);

    // The field's text is never written, however it shows it.
    static void markSecret(QWidget *field);

    // What the line says after the field's name for a secret of `length`
    // characters.
    static QString hidden(qsizetype length);

private:
    void follow(QWidget *now);
    void log();

    QPointer<QWidget> m_focus; // the widget holding the keyboard
    QPointer<QWidget> m_field; // the text field or drop-down it belongs to
    QMetaObject::Connection m_textChanged;
    QMetaObject::Connection m_renamed;
    QString m_logged;
};

} // namespace velk::kit
