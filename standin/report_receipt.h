#pragma once

#include "report_sale_line.h"

#include <QList>
#include <QPair>
#include <QString>

namespace standin {

// One paid receipt as the reports read it: a flat record, not an order's
// JSON tree, so a year of them is held and summed quickly.
struct ReportReceipt
{
    QString locationId;
    qint64 closedAtMs = 0;
    qint64 total = 0; // paid, after the discount
    qint64 discount = 0;
    qint64 tips = 0;
    int guests = 1;
    QString channel = QStringLiteral("pos"); // "pos" or an aggregator's key
    QString staffName;
    QList<QPair<QString, qint64>> payments; // method, amount
    QString promotion;                      // none when empty
    int promotionQuantity = 0;
    qint64 promotionRevenue = 0;
    qint64 number = 0;   // the receipt's number at its location
    qint64 subtotal = 0; // before the discount; 0: the total and the discount
    QList<ReportSaleLine> lines;
};

} // namespace standin
