#pragma once

#include "kit/screen_namespaces.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::kitchen {

// The reason for cancelling an order or removing a dish: a centred modal 420
// wide with the subtitle, the three preset reasons, a field for one's own
// and the red confirm button. Gives the trimmed reason ("Без причины" for
// none), or nothing when dismissed.
QCoro::Task<std::optional<QString>> pickKdsReason(QWidget *context, QString title, QString subtitle,
                                                  QString confirm);

// The modal's body alone, for the gallery and the tests.
QWidget *kdsReasonBody(QWidget *modal, const QString &subtitle, const QString &confirm);

} // namespace velk::kitchen
