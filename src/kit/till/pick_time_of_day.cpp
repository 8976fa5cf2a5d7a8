#include "kit/till/pick_time_of_day.h"

#include "core/date_time_entry.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/till/entry_dialogs.h"
#include "kit/till/time_page.h"

#include <QPointer>

namespace velk::kit {

QCoro::Task<std::optional<QTime>> pickTimeOfDay(QWidget *context, QTime initial, QString title)
{
    QPointer<QWidget> asker(context);
    const bool askerShown = Navigator::isShown(context);
    // Only the hour and the minute are asked: any day without a change of
    // clocks carries them (a mid-January day has none anywhere).
    const QDate day(2001, 1, 15);
    const QDateTime at(day, initial.isValid() ? initial : QTime(0, 0));
    auto entry =
        std::make_shared<DateTimeEntry>(at, QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(23, 59)));
    const ModalBuilder page = [entry](QWidget *modal) { return new TimePage(entry, modal); };
    // Named, not a temporary in the awaited call: GCC 12 mishandles those.
    const ModalOptions options = tillDialogOptions(title);
    const std::optional<bool> done = co_await showCenteredModal<bool>(context, page, 360, options);
    if (!done || !asker || (askerShown && !Navigator::isShown(asker)))
        co_return std::nullopt;
    co_return QTime(entry->hour(), entry->minute());
}

} // namespace velk::kit
