#include "first_paint_log.h"

#include "first_paint_wait.h"
#include "kit/screen_log.h"

using namespace velk::kit;

namespace velk {

void FirstPaintLog::watch(QWidget *screen)
{
    // One watch a screen, however often it comes back to the top.
    if (!screen || screen->property("velkFirstPaintWatched").toBool())
        return;
    screen->setProperty("velkFirstPaintWatched", true);
    QObject::connect(
        FirstPaintWait::on(screen), &FirstPaintWait::drawn, screen, [screen] {
            qCInfo(lcScreen).noquote()
                << "painted:"
                << QString::fromLatin1(screen->metaObject()->className()).section(QStringLiteral("::"), -1);
        });
}

} // namespace velk
