#pragma once

#include "core/json.h"
#include "core/numbers/decimal.h"
#include "core/service/stock_requests.h"
#include "office/stock_movement.h"
#include "office/stock_period.h"
#include "platform/namespaces.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

namespace velk::office {

// The movement history of one item over a period, as the service answers it.
struct StockHistory
{
    // A busy location's history of a year runs to tens of megabytes.
    static constexpr qint64 kMaxAnswerBytes = 128 * 1024 * 1024;

    Decimal opening;
    Decimal closing;
    QString unit;
    QList<StockMovement> rows; // in the service's order

    // Throws JsonShapeError for a required key missing or of another type.
    static StockHistory fromJson(const Json &answer);
    // The same from the answer's text, each row made as soon as its part of
    // the text is parsed and its tree dropped there: a year's history never
    // stands in memory as a whole tree. Throws JsonFormatError for text that
    // is not JSON, else as fromJson.
    static StockHistory read(QByteArrayView text);
    // The request: its bytes read into rows on a worker, the JSON freed
    // there. A refusal raises ApiRejected, other failures a plain failure.
    static QCoro::Task<StockHistory> load(StockRequests api, StockRange range, QString productId,
                                          QString userId);
};

} // namespace velk::office
