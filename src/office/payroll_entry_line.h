#pragma once

#include "core/json.h"
#include "i18n/payroll_l.h"
#include "platform/namespaces.h"

#include <QString>

namespace velk::office {

// How one payroll entry reads on the detail page: its kind over a detail
// line ("03.03 09:05 · из кассы · аванс · Кассир", the parts it has, the
// time in the device's zone), and its amount, a fine's with a minus sign.
struct PayrollEntryLine
{
    QString kind;
    QString detail;
    QString amount;
    bool fine = false;

    static PayrollEntryLine of(const Json &entry, const PayrollL &l, const QString &currency);
};

} // namespace velk::office
