#pragma once

#include "kit/keyboard/keyboard_key.h"
#include "kit/keyboard/keyboard_panel.h"
#include "kit/keyboard/virtual_keyboard.h"
#include "kit/keyboard/virtual_keyboard_host.h"
#include "platform/clock.h"
#include "platform/prefs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace velk;
using namespace velk::platform;
using namespace velk::kit;

// A window whose content sits in a keyboard host, with a controller of its
// own over a fresh preference store and a test clock.
struct KeyboardFixture
{
    QTemporaryDir dir;
    std::unique_ptr<Prefs> prefs;
    TestClock clock;
    std::unique_ptr<VirtualKeyboard> keyboard;
    std::unique_ptr<QWidget> window;
    QWidget *page = nullptr;
    QVBoxLayout *column = nullptr;
    VirtualKeyboardHost *host = nullptr;

    explicit KeyboardFixture(std::optional<KeyboardMode> stored = std::nullopt)
    {
        prefs = std::make_unique<Prefs>(dir.filePath(QStringLiteral("prefs.sqlite")));
        if (stored)
            prefs->setInteger(QString::fromLatin1(VirtualKeyboard::kModeKey), int(*stored));
        Clock::setInstance(&clock);
        keyboard = std::make_unique<VirtualKeyboard>(prefs.get());
        VirtualKeyboard::setInstance(keyboard.get());
        window = std::make_unique<QWidget>();
        auto *box = new QVBoxLayout(window.get());
        box->setContentsMargins(0, 0, 0, 0);
        page = new QWidget;
        column = new QVBoxLayout(page);
        host = new VirtualKeyboardHost(page, window.get());
        box->addWidget(host);
    }

    ~KeyboardFixture()
    {
        window.reset();
        keyboard.reset();
        VirtualKeyboard::setInstance(nullptr);
        Clock::setInstance(nullptr);
    }

    QLineEdit *addField(Qt::InputMethodHints hints = Qt::ImhNone)
    {
        auto *field = new QLineEdit(page);
        field->setInputMethodHints(hints);
        column->addWidget(field);
        return field;
    }

    // Shows the window, loads the controller and gives the field the focus.
    bool start(QWidget *focus = nullptr, QSize size = {1024, 768})
    {
        window->resize(size);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            return false;
        keyboard->load();
        if (focus)
            focus->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        return true;
    }

    KeyboardPanel *panel() const { return host->panel(); }

    // The key with this label (any case), or one of the icon keys: ⌫ backspace,
    // ⇧ shift or caps lock, ▼ hide, ↵ return.
    KeyboardKey *key(const QString &name) const
    {
        if (name == QStringLiteral("⌫"))
            return panel()->iconKey(KeyboardPanel::kBackspaceIcon);
        if (name == QStringLiteral("⇧"))
            return panel()->iconKey(keyboard->capsLock() ? KeyboardPanel::kCapsLockIcon
                                                         : KeyboardPanel::kShiftIcon);
        if (name == QStringLiteral("▼"))
            return panel()->iconKey(KeyboardPanel::kHideIcon);
        if (name == QStringLiteral("↵"))
            return panel()->iconKey(KeyboardPanel::kReturnIcon);
        for (const auto &row : panel()->rows()) {
            for (KeyboardKey *k : row) {
                if (k->icon().isNull() && k->label().compare(name, Qt::CaseInsensitive) == 0)
                    return k;
            }
        }
        return nullptr;
    }

    // Mouse presses go through the window, as a real pointer's do, so the
    // toolkit finds the widget under it and the focus rules run.
    QPoint inWindow(QWidget *widget) const { return widget->mapTo(window.get(), widget->rect().center()); }
    void click(QWidget *widget)
    {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, inWindow(widget));
        QCoreApplication::processEvents();
    }
    void press(QWidget *widget)
    {
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, inWindow(widget));
    }
    void release(QWidget *widget)
    {
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, inWindow(widget));
    }

    // A mouse tap on a key of the panel; false when no such key is shown.
    bool tap(const QString &name)
    {
        KeyboardKey *k = key(name);
        if (!k || !k->isVisible())
            return false;
        click(k);
        return true;
    }

    // The labels of one row of keys (icons as their glyph).
    QStringList rowLabels(int row) const
    {
        QStringList labels;
        for (KeyboardKey *k : panel()->rows().value(row))
            labels << (k->icon().isNull() ? k->label() : QString(k->icon()));
        return labels;
    }
};
