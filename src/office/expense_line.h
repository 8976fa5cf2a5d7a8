#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QString>
#include <QTimeZone>

namespace velk::office {

// One expense as the register's table shows it.
struct ExpenseLine
{
    QString date;     // "07.03.2025" of the local date; empty without a valid `incurredAt`
    QString category; // empty for null
    QString note;     // empty for null
    bool wholeOrganisation = false;
    qint64 amount = 0; // minor units; a missing amount counts as 0

    static ExpenseLine fromJson(const Json &expense);
    // The same with the device's zone looked up once for many rows.
    static ExpenseLine fromJson(const Json &expense, const QTimeZone &zone);

    // The search looks at the category and the note, regardless of case.
    bool matches(const QString &query) const;
    // The narrow layout's line under the category: the date and, with a
    // note, " · " and the note.
    QString dateAndNote() const;
};

} // namespace velk::office
