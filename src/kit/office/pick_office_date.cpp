/*
 * Shows a month grid in an office dialog and waits for one day: picking a day pops the dialog's
 * route with that date, which becomes the task's result.
 */
#include "kit/office/pick_office_date.h"

#include "kit/month_grid.h"
#include "kit/navigator.h"
#include "kit/office_dialog.h"
#include "kit/screen_places.h"
#include "kit/theme.h"

#include <memory>

namespace velk::kit {

QCoro::Task<std::optional<QDate>> pickOfficeDate(QWidget *context, QString title, QDate initial, QDate first,
                                                 QDate last)
{
    // A local: a temporary std::function inside co_await is destroyed twice.
    const ModalBuilder builder = [initial, first, last](QWidget *modal) -> QWidget * {
        auto pages = std::make_shared<core::MonthPages>(initial, first, last);
        auto *grid =
            new MonthGrid(pages, {.text = palette::officeText, .secondary = palette::officeSecondary}, modal);
        grid->setObjectName(QStringLiteral("officeDatePicker"));
        new ScreenPlaces(grid);
        // The grid is both sender and context, so the connection ends with it. The day is popped
        // as a QDate, the type that showOfficeDialog<QDate> reads back.
        QObject::connect(grid, &MonthGrid::dayPicked, grid,
                         [grid](QDate day) { Navigator::of(grid)->popFromWith(grid, day); });
        return grid;
    };
    OfficeDialogOptions options;
    options.maxWidth = 400;
    co_return co_await showOfficeDialog<QDate>(context, builder, std::move(title), options);
}

} // namespace velk::kit
