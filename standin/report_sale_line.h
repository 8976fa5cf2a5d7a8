#pragma once

#include <QString>

namespace standin {

// One product line of a paid receipt as the reports read it.
struct ReportSaleLine
{
    QString product;
    QString category;
    double quantity = 1;
    QString weightUnit; // set for weighed goods
    qint64 revenue = 0;
    qint64 cost = 0; // cost of goods by the product's recipe cost
};

} // namespace standin
