#pragma once

#include "floor/board/order_sheet.h"
#include "kit/screen_namespaces.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace velk::floor {

// The order actions dialog, or an unpaid check's, as its sheet has it: a
// centred modal 480 wide over the board, its buttons full width, 52 tall
// and 10 apart. Gives the choice of the button pressed; nothing when it was
// dismissed.
QCoro::Task<std::optional<QString>> showOrderSheet(QWidget *context, OrderSheet sheet);

// The dialog's body alone, for the gallery and the tests.
QWidget *orderSheetBody(QWidget *modal, const OrderSheet &sheet);

} // namespace velk::floor
