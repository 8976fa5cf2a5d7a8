/*
 * Sets up the floor editor for tests and gives them short ways to read and answer what it shows.
 * EditorStore signs in and fills the shared store, while OpenEditor puts the editor screen on a
 * navigator in a shown window, both for the same location. The dialog helpers search whatever page
 * is on top of the navigator, so the dialog must already be open when they are called.
 */
#pragma once

#include "../shell_ui/shell_ui_fixture.h"
#include "await.h"

#include "floor/editor/floor_editor.h"
#include "floor/ui/editor/floor_editor_screen.h"
#include "kit/navigator.h"
#include "kit/till/form_field.h"
#include "kit/till/primary_button.h"
#include "kit/velk_toast.h"
#include "sync/offline_store.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

using namespace velk::core;
using namespace velk::sync;
using namespace velk::floor;
using namespace velk::kit;

using namespace Qt::StringLiterals;

inline const QString kEditorLocation = u"loc-center"_s;

// The demo location's store, synced once with the stand-in.
struct EditorStore
{
    explicit EditorStore(TestDevice &device)
    {
        velkHttp().identity().setToken(device.service.issueToken(kEditorLocation));
        velktest::await(OfflineStore::instance().start(kEditorLocation));
        velktest::await(OfflineStore::instance().sync());
    }
    // The store instance outlives this object, so it is emptied here, and a device declared
    // earlier in the test is still alive at that point.
    ~EditorStore() { OfflineStore::instance().clear(); }
};

// The editor over a sample page in a window of its own.
struct OpenEditor
{
    QWidget window;
    Navigator *navigator = nullptr;
    // Turns null once the screen is destroyed, so a test can check that the editor has gone;
    // editor() needs it still set.
    QPointer<FloorEditorScreen> screen;

    explicit OpenEditor(const QString &userId = u"u-owner"_s, QSize size = {1280, 800})
    {
        window.resize(size);
        navigator = new Navigator(&window);
        navigator->resize(window.size());
        // A page below the editor, so that closing the editor has somewhere to return to.
        navigator->push(new QWidget);
        screen = new FloorEditorScreen(ServiceClient(kEditorLocation),
                                       RosterUser{.id = userId, .name = u"Азиза"_s});
        navigator->push(screen);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    FloorEditor &editor() const { return screen->editor(); }

    QAbstractButton *inModal(const char *name) const
    {
        return navigator->top()->findChild<QAbstractButton *>(QString::fromLatin1(name));
    }

    QString modalTitle() const
    {
        const QLabel *title = navigator->top()->findChild<QLabel *>(u"modalTitle"_s);
        return title ? title->text() : QString();
    }

    QStringList toasts() const
    {
        QStringList texts;
        // Closed toasts are not filtered out: one still under the navigator is listed.
        for (const VelkToast *toast : navigator->findChildren<VelkToast *>())
            texts << toast->message();
        return texts;
    }

    // Answers the open text dialog with `text`.
    void answerText(const QString &text) const
    {
        auto *field = navigator->top()->findChild<FormField *>();
        QVERIFY(field);
        auto *editor = qobject_cast<QPlainTextEdit *>(field->editor());
        QVERIFY(editor);
        editor->setPlainText(text);
        navigator->top()->findChild<PrimaryButton *>()->click();
    }

    // Gives an empty string both for an empty field and when no multi-line field is found.
    QString proposedText() const
    {
        auto *field = navigator->top()->findChild<FormField *>();
        auto *editor = field ? qobject_cast<QPlainTextEdit *>(field->editor()) : nullptr;
        return editor ? editor->toPlainText() : QString();
    }

    // Delivers a press without a release straight to the focused widget, so some widget must have
    // the focus. The event carries no text, and `repeat` marks it as a held key's auto-repeat.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers, bool repeat = false)
    {
        QWidget *target = QApplication::focusWidget();
        QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), repeat);
        QCoreApplication::sendEvent(target, &press);
    }
};
