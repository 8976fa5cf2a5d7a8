#pragma once

#include "core/json.h"
#include "core/numbers/decimal.h"
#include "core/service/stock_requests.h"
#include "platform/namespaces.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::office {

// One item of the location's stock list as the levels table shows it. The
// balance, minimum and value stay exact decimals from the answer to the
// caption: a column of costs is summed before it is rounded, never after.
struct StockLevel
{
    QString id;
    QString name; // "" when absent
    QString unit;
    Decimal balance;     // 0 when absent
    Decimal minQuantity; // 0 when absent
    qint64 costPerUnit = 0;
    QString type;
    std::optional<QString> expiry;

    // Reads what the screens need of one item; a value of another type
    // counts as absent, so one odd row never blanks the whole list.
    static StockLevel fromJson(const Json &item);
    // The location's list from the answer's text, the list alone or under
    // `items` (absent or null: no items), each item read as soon as its part
    // of the text is parsed: a store of tens of thousands of items never
    // stands in memory as a tree. Throws JsonFormatError for text that is not
    // JSON and JsonShapeError for an answer that holds no list.
    static QList<StockLevel> readList(QByteArrayView text);
    // The list's request, its bytes read into items on a worker. Any answer
    // but 200 fails, as do bytes that hold no list.
    static QCoro::Task<QList<StockLevel>> load(StockRequests api, QString userId);

    // At or under its minimum (an item without one is low from 0 down).
    bool low() const { return balance <= minQuantity; }
    bool negative() const { return balance.sign() < 0; }
    // Balance × cost per unit in minor units, exact.
    Decimal value() const;
    bool expired() const { return expiry && *expiry == u"expired"; }

    // "12.5 кг"
    QString balanceText() const;
    // "1 250.5/кг", in whole units with up to two decimals.
    QString costText() const;
    // The value rounded once to whole minor units.
    QString valueText() const;
    bool matches(const QString &query) const;

    // The value of the rows at `shown`, summed exactly and rounded once.
    static qint64 total(const QList<StockLevel> &levels, const QList<int> &shown);
};

} // namespace velk::office
