#pragma once

#include "core/json.h"
#include "i18n/payroll_l.h"
#include "platform/namespaces.h"

#include <QString>

namespace velk::office {

// The payroll answer's numbers are minor units, possibly fractional or
// missing: each is brought to a whole number before it is shown or summed.

// A number as a whole one, halves away from zero; anything else is 0.
qint64 payrollInt(const Json &value);
// The member of a row through payrollInt; 0 when absent.
qint64 payrollIntOf(const Json &row, const char *key);
// Accrued pay: the timesheet's wage and the commission, each rounded first.
qint64 payrollBase(const Json &row);
// "2 ч 5 мин" of a whole number of minutes.
QString payrollHours(const PayrollL &l, qint64 minutes);

} // namespace velk::office
