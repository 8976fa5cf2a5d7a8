// The on-screen keyboard under a gallery stage, for every entry that shows it.
#include "gallery.h"

#include "kit/keyboard/virtual_keyboard.h"
#include "kit/keyboard/virtual_keyboard_host.h"
#include "kit/navigator.h"
#include "platform/prefs.h"

#include <QApplication>
#include <QLayout>
#include <QTemporaryDir>

using namespace velk;
using namespace velk::platform;
using namespace velk::kit;

namespace gallery {

VirtualKeyboard &keyboard()
{
    static QTemporaryDir dir;
    static Prefs prefs(dir.filePath(QStringLiteral("prefs.sqlite")));
    static VirtualKeyboard controller(&prefs);
    VirtualKeyboard::setInstance(&controller);
    return controller;
}

VirtualKeyboardHost *keyboardHost(Stage &stage)
{
    keyboard().load();
    keyboard().setMode(KeyboardMode::Always);
    QLayout *column = stage.window->layout();
    column->removeWidget(stage.navigator);
    auto *host = new VirtualKeyboardHost(stage.navigator, stage.window);
    column->addWidget(host);
    host->show();
    QApplication::setActiveWindow(stage.window);
    return host;
}

void focusField(QWidget *field)
{
    field->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    // Offscreen the window may not be the active one: connect by hand.
    VirtualKeyboard &k = keyboard();
    if (k.field() != field) {
        if (const auto config = VirtualKeyboard::configOf(field))
            k.attach(field, *config);
    }
    k.show();
}

} // namespace gallery
