#include "kit/screen_places.h"

#include "kit/screen_log.h"

#include <QEvent>
#include <QTimer>

namespace velk::kit {

ScreenPlaces::ScreenPlaces(QWidget *page, QString caption, std::function<bool(const QString &)> named)
    : QObject(page)
    , m_page(page)
    , m_caption(std::move(caption))
    , m_named(std::move(named))
{
    page->installEventFilter(this);
}

void ScreenPlaces::watch(QWidget *widget)
{
    widget->installEventFilter(this);
}

bool ScreenPlaces::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Paint:
    case QEvent::Resize:
        schedule();
        break;
    case QEvent::Hide:
        // Shown again, the page says where its controls are even if they
        // did not move: the log read since may have been cleared.
        if (watched == m_page)
            m_logged.clear();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ScreenPlaces::schedule()
{
    if (m_pending || !lcScreen().isInfoEnabled())
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        m_pending = false;
        log();
    });
}

void ScreenPlaces::log()
{
    if (!m_page || !m_page->isVisible())
        return;
    QStringList placed;
    for (QWidget *child : m_page->findChildren<QWidget *>()) {
        const QString name = child->objectName();
        if (name.isEmpty() || !child->isVisible() || !m_named(name))
            continue;
        // A control scrolled out of sight cannot be tapped where it stands.
        if (!child->visibleRegion().contains(child->rect().center()))
            continue;
        const QPoint centre = child->mapTo(child->window(), child->rect().center());
        placed.append(QStringLiteral("%1@%2,%3").arg(name).arg(centre.x()).arg(centre.y()));
    }
    const QString text = placed.join(u' ');
    if (text == m_logged)
        return;
    m_logged = text;
    qCInfo(lcScreen).noquote() << m_caption + u':' << text;
}

} // namespace velk::kit
