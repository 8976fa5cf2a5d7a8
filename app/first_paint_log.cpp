#include "first_paint_log.h"

#include "kit/screen_log.h"

#include <QEvent>
#include <QTimer>

namespace velk {

void FirstPaintLog::watch(QWidget *screen)
{
    // One watch a screen, however often it comes back to the top.
    if (!screen || screen->property("velkFirstPaintWatched").toBool())
        return;
    screen->setProperty("velkFirstPaintWatched", true);
    new FirstPaintLog(screen);
}

FirstPaintLog::FirstPaintLog(QWidget *screen)
    : QObject(screen)
    , m_screen(screen)
{
    screen->installEventFilter(this);
}

bool FirstPaintLog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_screen || event->type() != QEvent::Paint)
        return false;
    m_screen->removeEventFilter(this);
    // Posted: the screen's children draw in the same pass after it, and the
    // pass reaches the window system before the loop turns again.
    QTimer::singleShot(0, this, [this] {
        if (m_screen)
            qCInfo(lcScreen).noquote()
                << "painted:"
                << QString::fromLatin1(m_screen->metaObject()->className()).section(QStringLiteral("::"), -1);
        deleteLater();
    });
    return false;
}

} // namespace velk
