/*
 * Builds the status texts of the personal and the cash shift by filling templates of the current
 * language, with the "not open" text when the opening data is missing.
 */
#include "office/shift_status_lines.h"

#include "core/numbers/format.h"
#include "i18n/attendance_l.h"
#include "i18n/string_table.h"
#include "i18n/tools_l.h"

#include <QStringList>

namespace velk::office {

QString personalShiftStatus(const std::optional<QDateTime> &openSince)
{
    const AttendanceL &a = attendanceL();
    if (!openSince)
        return a.personalShiftNotOpen;
    return fmt(a.onShiftSinceTemplate, {{QStringLiteral("time"), fmtDateTime(*openSince)}});
}

QString cashShiftStatus(const std::optional<QString> &shiftId, const std::optional<QDateTime> &openedAt,
                        const std::optional<QString> &managerName, const QString &cashierName)
{
    const ToolsL &t = toolsL();
    if (!shiftId || !openedAt || !openedAt->isValid())
        return t.shiftNotOpenTitle;
    QStringList lines{fmt(t.shiftOpenSince, {{QStringLiteral("time"), fmtDateTime(*openedAt)}})};
    // An empty manager name counts as none, while the cashier line is added in either case, so an
    // open shift gives two or three lines.
    if (managerName && !managerName->isEmpty())
        lines.append(fmt(t.managerName, {{QStringLiteral("name"), *managerName}}));
    lines.append(fmt(t.cashierName, {{QStringLiteral("name"), cashierName}}));
    return lines.join(u'\n');
}

} // namespace velk::office
