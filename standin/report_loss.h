#pragma once

#include <QString>

#include <optional>

namespace standin {

// Revenue lost as the reports list it: an order cancelled, an item deleted
// from an order, or money given back (a refund of a receipt, or a return
// without one, which has no number).
struct ReportLoss
{
    enum class Kind { Cancellation, Deletion, Refund };

    Kind kind = Kind::Cancellation;
    QString locationId;
    qint64 atMs = 0;
    std::optional<qint64> number; // the order's or the receipt's
    QString by;
    std::optional<qint64> amount;
    std::optional<QString> reason;
    // A deletion's item.
    QString product;
    double quantity = 1;
    QString weightUnit;
    bool afterKitchen = false;
    // A refund's payment method.
    QString method;
};

} // namespace standin
