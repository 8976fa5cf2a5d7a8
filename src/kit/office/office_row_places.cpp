#include "kit/office/office_row_places.h"

#include "kit/office/office_list_panel.h"
#include "kit/office/office_table_rows.h"

#include <QPointer>

#include <algorithm>

namespace velk::kit {

namespace {

// The tappable rows whose places lie in `sight`, by their first cell.
QList<ScreenPlaces::Entry> rowsInSight(OfficeListPanel *panel, const QRect &sight)
{
    QList<ScreenPlaces::Entry> entries;
    if (sight.isEmpty())
        return entries;
    OfficeTableRows *rows = panel->rows();
    // The first row in sight, without walking the rows above it: the top
    // may fall on the header or a divider, the row is a few pixels below.
    int first = -1;
    for (int y = sight.top(); first < 0 && y <= std::min(sight.bottom(), sight.top() + 64); ++y)
        first = panel->rowAt(y);
    for (int index = std::max(first, 0); index < rows->rowCount(); ++index) {
        const QRect rect = panel->rowRect(index);
        if (rect.top() > sight.bottom())
            break;
        const OfficeTableRow &row = rows->shown(index);
        if (row.options.onTap && !row.cells.isEmpty())
            entries.append({row.cells.first().text, rect});
    }
    return entries;
}

} // namespace

OfficeRowPlaces::OfficeRowPlaces(OfficeListPanel *panel, const QString &caption)
    : ScreenPlaces(
          panel, QStringLiteral("places ") + caption,
          [panel = QPointer<OfficeListPanel>(panel)](const QRect &sight) {
              return panel ? rowsInSight(panel, sight) : QList<ScreenPlaces::Entry>();
          },
          QStringLiteral(" | "))
{}

} // namespace velk::kit
