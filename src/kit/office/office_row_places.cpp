#include "kit/office/office_row_places.h"

#include "kit/office/office_list_panel.h"
#include "kit/office/office_table_rows.h"
#include "kit/screen_log.h"

#include <QEvent>
#include <QStringList>
#include <QTimer>

#include <algorithm>

namespace velk::kit {

OfficeRowPlaces::OfficeRowPlaces(OfficeListPanel *panel, QString caption)
    : QObject(panel)
    , m_panel(panel)
    , m_caption(std::move(caption))
{
    panel->installEventFilter(this);
}

bool OfficeRowPlaces::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Hide:
        // Shown again, the rows are said again even where they did not
        // move: the log read since may have been cleared.
        m_logged.clear();
        break;
    case QEvent::Paint:
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
        schedule();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void OfficeRowPlaces::schedule()
{
    if (m_pending || !lcScreen().isInfoEnabled())
        return;
    // Once the layouts have placed the panel.
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        m_pending = false;
        log();
    });
}

void OfficeRowPlaces::log()
{
    if (!m_panel || !m_panel->isVisible())
        return;
    const QRegion seen = m_panel->visibleRegion();
    const QRect bounds = seen.boundingRect();
    OfficeTableRows *rows = m_panel->rows();
    // The first row in sight, without walking the rows above it: the top
    // may fall on the header or a divider, the row is a few pixels below.
    int first = -1;
    for (int y = bounds.top(); first < 0 && y <= std::min(bounds.bottom(), bounds.top() + 64); ++y)
        first = m_panel->rowAt(y);
    QStringList placed;
    for (int index = std::max(first, 0); !bounds.isEmpty() && index < rows->rowCount(); ++index) {
        const QRect rect = m_panel->rowRect(index);
        if (rect.top() > bounds.bottom())
            break;
        const OfficeTableRow &row = rows->shown(index);
        if (!row.options.onTap || row.cells.isEmpty() || !seen.contains(rect.center()))
            continue;
        const QPoint centre = m_panel->mapTo(m_panel->window(), rect.center());
        placed.append(QStringLiteral("%1@%2,%3").arg(row.cells.first().text).arg(centre.x()).arg(centre.y()));
    }
    const QString text = placed.join(QStringLiteral(" | "));
    if (text == m_logged)
        return;
    m_logged = text;
    qCInfo(lcScreen).noquote() << QStringLiteral("places ") + m_caption + u':' << text;
}

} // namespace velk::kit
