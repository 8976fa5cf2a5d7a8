#pragma once

#include "i18n/payroll_l.h"
#include "platform/namespaces.h"

#include <QDate>
#include <QString>

namespace velk::platform {
class Clock;
}

namespace velk::office {

// The payroll's months are named by "YYYY-MM" keys on the business clock
// (UTC+5): keys compare as text in the order of time.

// The key of the present moment: from 19:00 UTC on a month's last day it is
// already the next month, whatever the device's zone.
QString currentPayrollMonth(const platform::Clock &clock);
// The key moved by n months, either way across years.
QString shiftPayrollMonth(const QString &key, int n);
// The first day of the key's month; an invalid date for a key that names none.
QDate payrollMonthDate(const QString &key);
// "Март 2025"; a key whose month is not 1..12 reads as the key itself.
QString payrollMonthLabel(const PayrollL &l, const QString &key);
// The label of an entry kind; a kind it does not know reads as itself.
QString payrollKindLabel(const PayrollL &l, const QString &kind);

} // namespace velk::office
