#pragma once

#include "platform/namespaces.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace velk::office {

// The status lines the office home and the till's tools show under their
// personal and till groups, in the current language.

// "Личная смена не открыта" while closed, else "Смена открыта" and, on the
// next line, since when.
QString personalShiftStatus(const std::optional<QDateTime> &openSince);

// "Смена не открыта" without a shift or without a readable opening time;
// else the opening time, the manager when the shift names one, and the
// receipt cashier, one a line.
QString cashShiftStatus(const std::optional<QString> &shiftId, const std::optional<QDateTime> &openedAt,
                        const std::optional<QString> &managerName, const QString &cashierName);

} // namespace velk::office
