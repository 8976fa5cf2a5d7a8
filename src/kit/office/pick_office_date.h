#pragma once

#include <QDate>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

#include "platform/namespaces.h"

namespace velk::kit {

// An office dialog titled `title` with the till's month grid in the office
// ink: one day between `first` and `last` (both selectable), opening on
// `initial`, or on the nearer bound when it lies outside them. None when it
// is dismissed.
QCoro::Task<std::optional<QDate>> pickOfficeDate(QWidget *context, QString title, QDate initial, QDate first,
                                                 QDate last);

} // namespace velk::kit
