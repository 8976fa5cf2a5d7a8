#pragma once

#include <QDateTime>
#include <QSize>
#include <QString>

#include <functional>

#include "platform/namespaces.h"

namespace velk::kit {
class Navigator;
class VirtualKeyboard;
class VirtualKeyboardHost;
} // namespace velk::kit
namespace velk::platform {
class TestClock;
} // namespace velk::platform
using namespace velk;
using namespace velk::platform;
using namespace velk::kit;
class QWidget;

namespace gallery {

// What an entry renders into: the window of the requested size with its root
// navigator (holding a plain sample page), the language already in force and
// a test clock that only moves when the entry advances it.
struct Stage
{
    QWidget *window;
    Navigator *navigator;
    TestClock *clock;
    QString language;
    QSize size;
};

using Render = std::function<void(Stage &stage)>;

int registerEntry(const char *screen, const char *state, Render render);

// A plain till page to put a modal or a toast over.
QWidget *samplePage();

// The gallery's own keyboard controller, over a throw-away preference store.
velk::kit::VirtualKeyboard &keyboard();
// Puts the stage's navigator in a keyboard host, the keyboard always on.
velk::kit::VirtualKeyboardHost *keyboardHost(Stage &stage);
// Focuses the field and opens the panel for it.
void focusField(QWidget *field);

// A local date and time, as the till shows and picks them.
inline QDateTime moment(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::LocalTime);
}

// Lets the event loop (and the stand-in on it) run until the screen is ready,
// at most `ms`, then a few more turns.
void waitUntil(const std::function<bool()> &ready, int ms = 4000);

} // namespace gallery

// VELK_GALLERY_ENTRY("toast", "error", [](gallery::Stage &stage) { ... });
#define VELK_GALLERY_CONCAT2(a, b) a##b
#define VELK_GALLERY_CONCAT(a, b) VELK_GALLERY_CONCAT2(a, b)
#define VELK_GALLERY_ENTRY(screen, state, ...)                                                               \
    static const int VELK_GALLERY_CONCAT(velk_gallery_entry_, __COUNTER__) =                                 \
        gallery::registerEntry(screen, state, __VA_ARGS__)
