#include "kit/screen_places.h"

#include "kit/office/bar_button.h"
#include "kit/screen_log.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

namespace velk::kit {

namespace {

// What a control is called in the line; empty: it is not named there.
QString placeName(const QWidget *widget)
{
    const bool tappable = qobject_cast<const QAbstractButton *>(widget) ||
                          qobject_cast<const QLineEdit *>(widget) ||
                          qobject_cast<const QComboBox *>(widget) || qobject_cast<const BarButton *>(widget);
    if (!tappable)
        return {};
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget);
        button && !button->text().isEmpty())
        return button->text().simplified();
    const QString name = widget->objectName();
    if (!name.isEmpty())
        return name.startsWith(u"qt_") ? QString() : name;
    const auto *command = qobject_cast<const BarButton *>(widget);
    return command ? command->label().simplified() : QString();
}

} // namespace

ScreenPlaces::ScreenPlaces(QWidget *screen)
    : QObject(screen)
    , m_screen(screen)
{
    screen->installEventFilter(this);
}

bool ScreenPlaces::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Paint:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::LayoutRequest:
        schedule();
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
    // Once the layouts have placed everything this turn moved.
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        m_pending = false;
        write();
    });
}

void ScreenPlaces::write()
{
    if (!m_screen || !m_screen->isVisible())
        return;
    QStringList placed;
    for (QWidget *child : m_screen->findChildren<QWidget *>()) {
        // A scrolled page repaints its viewport alone, a control itself alone.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(child))
            area->viewport()->installEventFilter(this);
        const QString name = placeName(child);
        if (name.isEmpty() || !child->isVisible())
            continue;
        child->installEventFilter(this);
        // A control out of sight cannot be tapped where it stands.
        if (!child->visibleRegion().contains(child->rect().center()))
            continue;
        const QPoint centre = child->mapTo(child->window(), child->rect().center());
        placed.append(QStringLiteral("%1@%2,%3").arg(name).arg(centre.x()).arg(centre.y()));
    }
    const QString text = placed.join(QStringLiteral(" | "));
    if (text == m_logged)
        return;
    m_logged = text;
    qCInfo(lcScreen).noquote() << "places" << m_screen->objectName() + u':' << text;
}

} // namespace velk::kit
