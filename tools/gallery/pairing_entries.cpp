// Gallery entries of the pairing screen: empty, a code being typed, a
// refused code and a code that got no answer.
#include "gallery.h"

#include "core/http.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "sync/ui/pairing_screen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QThread>

using namespace velk;

namespace {

PairingScreen *showPairing(gallery::Stage &stage)
{
    // Nothing answers here: a submitted code fails at once without an answer.
    velkHttp().identity().setBase(QStringLiteral("http://127.0.0.1:9"));
    auto *screen = new PairingScreen;
    stage.navigator->replaceAll(screen);
    return screen;
}

VELK_GALLERY_ENTRY("pairing", "empty", [](gallery::Stage &stage) { showPairing(stage); });

VELK_GALLERY_ENTRY("pairing", "typing", [](gallery::Stage &stage) {
    showPairing(stage)->codeField()->setText(QStringLiteral("k7m2"));
});

VELK_GALLERY_ENTRY("pairing", "empty-code", [](gallery::Stage &stage) {
    PairingScreen *screen = showPairing(stage);
    screen->connectButton()->click();
});

VELK_GALLERY_ENTRY("pairing", "no-answer", [](gallery::Stage &stage) {
    PairingScreen *screen = showPairing(stage);
    screen->codeField()->setText(QStringLiteral("482913"));
    screen->connectButton()->click();
    gallery::waitUntil([screen] { return !screen->isBusy(); });
});

} // namespace
