#pragma once

#include "kit/screen_namespaces.h"
#include "office/stock_movement.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

namespace velk::office {

// What one movement of an item's history was: its type and quantity, when,
// at what cost, for how much, by whom and why, and for a check the dishes on
// it, those that used the item marked.
class StockMovementDetails : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 460;

    StockMovementDetails(const StockMovement &movement, const QString &unit, const QString &currency,
                         QWidget *parent = nullptr);

    // The dialog titled with the document's caption, until "Закрыть".
    static QCoro::Task<> show(QWidget *context, StockMovement movement, QString unit, QString currency);
};

} // namespace velk::office
