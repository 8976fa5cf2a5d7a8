/*
 * Asks for a day and then for an hour and minute in two modals, as a coroutine that resumes when
 * each one closes. Both pages work on one shared DateTimeEntry, so the second starts from what the
 * first left there, and the answer is read from the entry, not from the values the modals return.
 * After each wait the asking widget is checked again before the flow goes on.
 */
#include "kit/till/pick_date_time.h"

#include "core/date_time_entry.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/till/date_page.h"
#include "kit/till/entry_dialogs.h"
#include "kit/till/till_controls.h"
#include "kit/till/time_page.h"

#include <QLocale>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace velk::kit {

namespace {

// The day in words of the interface language, its figures as everywhere in
// the program: "пятница, 14 марта 2025".
QString longDate(const QDate &day)
{
    const QLocale locale = interfaceLocale();
    const QString comma = locale.language() == QLocale::Arabic ? u"، "_s : u", "_s;
    return locale.dayName(day.dayOfWeek()) + comma + QString::number(day.day()) + u' ' +
           locale.monthName(day.month()) + u' ' + QString::number(day.year());
}

} // namespace

QCoro::Task<std::optional<QDateTime>> pickDateTime(QWidget *context, QDateTime initial, QDateTime first,
                                                   QDateTime last)
{
    QPointer<QWidget> asker(context);
    const bool askerShown = Navigator::isShown(context);
    // An asker that was not shown by a navigator at the start only has to exist still; one that
    // was must also still be shown.
    const auto stillAsking = [&] { return asker && (!askerShown || Navigator::isShown(asker)); };
    auto entry = std::make_shared<DateTimeEntry>(initial, first, last);

    const ModalBuilder datePage = [entry](QWidget *modal) { return new DatePage(entry, modal); };
    const ModalOptions dateOptions = tillDialogOptions(longDate(entry->date()));
    const std::optional<QDate> day = co_await showCenteredModal<QDate>(context, datePage, 400, dateOptions);
    if (!day || !stillAsking())
        co_return std::nullopt;

    const ModalBuilder timePage = [entry](QWidget *modal) { return new TimePage(entry, modal); };
    // Made only after the first modal has closed, so that the title names the day the entry holds
    // by then.
    const ModalOptions timeOptions = tillDialogOptions(longDate(entry->date()));
    const std::optional<bool> done = co_await showCenteredModal<bool>(asker, timePage, 360, timeOptions);
    if (!done || !stillAsking())
        co_return std::nullopt;
    co_return entry->result();
}

} // namespace velk::kit
