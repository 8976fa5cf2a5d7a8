#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace velk::i18n {
struct ReportsL;
} // namespace velk::i18n

namespace velk::office {

// What a manager may still do with one closed shift of the shifts tab:
// accept it with a recount of the drawer while nobody has, and close its
// business day while that day is open, in that order.
struct ShiftActionPlan
{
    enum class Action { Accept, CloseDay };

    // The shift's id as text, as the acceptance carries it.
    QString shiftId;
    // The business day (UTC+5) of the opening: what closing the day sends.
    QString day;
    QList<Action> actions;

    // None for a shift whose opening does not read or that is still open
    // (no closing that reads); else the actions left, perhaps none.
    // `closedDays` is the document's list of closed day keys.
    static std::optional<ShiftActionPlan> of(const core::Json &shift, const core::Json &closedDays);
    // The chooser's label: the close-day one names the business day it
    // closes ("Закрыть день 01.04.2025"), which is the day that is sent
    // whatever the device's own zone.
    QString label(Action action, const i18n::ReportsL &t) const;
};

} // namespace velk::office
