/*
 * Works out which steps are left for one closed shift and words each for the chooser. It reads the
 * moments, the business day and the closed days through ShiftsTab, so its answers agree with the
 * tab's rows. label() relies on the day that of() stored.
 */
#include "office/reports/shift_action_plan.h"

#include "i18n/reports_l.h"
#include "i18n/string_table.h"
#include "office/reports/report_figures.h"
#include "office/reports/shifts_tab.h"
#include "shell/business_day.h"

namespace velk::office {

std::optional<ShiftActionPlan> ShiftActionPlan::of(const core::Json &shift, const core::Json &closedDays)
{
    const std::optional<QDateTime> opened = ShiftsTab::moment(reportField(shift, "openedAt"));
    if (!opened || !ShiftsTab::moment(reportField(shift, "closedAt")))
        return std::nullopt;
    ShiftActionPlan plan;
    plan.shiftId = core::json::toText(reportField(shift, "id"));
    plan.day = ShiftsTab::businessDate(*opened);
    if (reportField(shift, "acceptedAt").is_null())
        plan.actions.append(Action::Accept);
    // ShiftsTab::closedDays() looks the list up in a document, so the bare list is wrapped in one.
    const QStringList closed = ShiftsTab::closedDays(core::Json{{"closedDays", closedDays}});
    if (!closed.contains(plan.day))
        plan.actions.append(Action::CloseDay);
    return plan;
}

QString ShiftActionPlan::label(Action action, const i18n::ReportsL &t) const
{
    if (action == Action::Accept)
        return t.acceptShiftAction;
    // A day key that does not read as a date is shown as it is.
    const std::optional<QDate> date = shell::dateOfDayKey(day);
    return i18n::fmt(t.closeDayAction, {{QStringLiteral("date"),
                                         i18n::figuresInSentence(date ? shell::ddmmyyyy(*date) : day)}});
}

} // namespace velk::office
