#include "kit/screen_places.h"

#include "kit/office/bar_button.h"
#include "kit/office/office_picker_field.h"
#include "kit/screen_log.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QRegion>
#include <QTimer>

namespace velk::kit {

namespace {

// What a control is called by its caption; empty: it is not named.
QString captionOf(const QWidget *widget)
{
    const bool tappable =
        qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLineEdit *>(widget) ||
        qobject_cast<const QComboBox *>(widget) || qobject_cast<const BarButton *>(widget) ||
        qobject_cast<const OfficePickerField *>(widget);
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

// Whether `at` in `owner` lies inside the owner and every widget it stands
// in up to the window: not scrolled or cut out of sight. (A widget's visible
// region leaves out what its own children cover, so it cannot say this for
// a spot drawn under a child.)
bool spotInSight(const QWidget *owner, QPoint at)
{
    for (const QWidget *widget = owner; widget; widget = widget->parentWidget()) {
        if (!widget->rect().contains(at))
            return false;
        if (widget->isWindow())
            break;
        at += widget->pos();
    }
    return true;
}

} // namespace

ScreenPlaces::ScreenPlaces(QWidget *page, QString caption, NameOf nameOf, QString separator)
    : QObject(page)
    , m_page(page)
    , m_caption(std::move(caption))
    , m_nameOf(std::move(nameOf))
    , m_separator(std::move(separator))
{
    page->installEventFilter(this);
}

ScreenPlaces::ScreenPlaces(QWidget *page, QString caption, std::function<bool(const QString &)> named)
    : ScreenPlaces(
          page, std::move(caption),
          [named = std::move(named)](const QWidget *widget) {
              const QString name = widget->objectName();
              return !name.isEmpty() && named(name) ? name : QString();
          },
          QStringLiteral(" "))
{}

ScreenPlaces::ScreenPlaces(QWidget *page)
    : ScreenPlaces(page, QString(), captionOf, QStringLiteral(" | "))
{}

ScreenPlaces::ScreenPlaces(QWidget *page, QString caption,
                           std::function<QList<Entry>(const QRect &sight)> entries, QString separator)
    : ScreenPlaces(page, std::move(caption), NameOf(), std::move(separator))
{
    m_entries = std::move(entries);
}

void ScreenPlaces::watch(QWidget *widget)
{
    widget->installEventFilter(this);
}

void ScreenPlaces::watchPainted(QWidget *view, Spots spots)
{
    view->installEventFilter(this);
    m_painted.append({view, std::move(spots)});
    schedule();
}

bool ScreenPlaces::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Hide:
        // Shown again, the page says where its controls are even if they
        // did not move: the log read since may have been cleared.
        if (watched == m_page)
            m_logged.clear();
        schedule();
        break;
    case QEvent::Paint:
    case QEvent::Show:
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
    // Once the layouts have placed everything this turn moved: a layout
    // asked for after this call (a control hidden, the row closing up) would
    // otherwise run after the line is written, and the line would name the
    // places the controls are leaving.
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        m_pending = false;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        log();
    });
}

void ScreenPlaces::log()
{
    if (!m_page || !m_page->isVisible())
        return;
    const QStringList placed = m_entries ? placedEntries() : placedChildren();
    const QString text = placed.join(m_separator);
    if (text == m_logged)
        return;
    m_logged = text;
    const QString caption =
        m_caption.isEmpty() ? QStringLiteral("places ") + m_page->objectName() : m_caption;
    qCInfo(lcScreen).noquote() << caption + u':' << text;
}

QStringList ScreenPlaces::placedChildren()
{
    QStringList placed;
    for (QWidget *child : m_page->findChildren<QWidget *>()) {
        // A scrolled page repaints its viewport alone, a control itself alone.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(child))
            area->viewport()->installEventFilter(this);
        const QString name = m_nameOf(child);
        if (name.isEmpty() || !child->isVisible())
            continue;
        child->installEventFilter(this);
        // A control out of sight cannot be tapped where it stands. A text
        // box is seen through its viewport, which covers it whole.
        const QWidget *seen = child;
        QPoint middle = child->rect().center();
        if (const auto *box = qobject_cast<const QAbstractScrollArea *>(child)) {
            seen = box->viewport();
            middle = seen->mapFrom(child, middle);
        }
        if (!seen->visibleRegion().contains(middle))
            continue;
        const QPoint centre = child->mapTo(child->window(), child->rect().center());
        placed.append(QStringLiteral("%1@%2,%3").arg(name).arg(centre.x()).arg(centre.y()));
    }
    for (const auto &[view, spots] : std::as_const(m_painted)) {
        if (!view || !view->isVisible())
            continue;
        for (const Entry &spot : spots()) {
            if (spot.rect.isEmpty() || !spotInSight(view, spot.rect.center()))
                continue;
            const QPoint centre = view->mapTo(view->window(), spot.rect.center());
            placed.append(QStringLiteral("%1@%2,%3").arg(spot.name).arg(centre.x()).arg(centre.y()));
        }
    }
    return placed;
}

QStringList ScreenPlaces::placedEntries() const
{
    QStringList placed;
    const QRegion sight = m_page->visibleRegion();
    for (const Entry &entry : m_entries(sight.boundingRect())) {
        if (!sight.contains(entry.rect.center()))
            continue;
        const QPoint centre = m_page->mapTo(m_page->window(), entry.rect.center());
        placed.append(QStringLiteral("%1@%2,%3").arg(entry.name).arg(centre.x()).arg(centre.y()));
    }
    return placed;
}

} // namespace velk::kit
