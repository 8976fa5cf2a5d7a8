#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

#include "platform/namespaces.h"

namespace velk::printing {

// Shelf labels of one product: its name, price, barcode, the moment it was
// made and, when a period is given, the day it must be sold by.
class BarcodeLabels
{
public:
    static constexpr int kMaxCopies = 200;
    static constexpr int kMaxSellByDays = 3650;

    struct Product
    {
        std::optional<QString> barcode;
        QString name;
        qint64 price = 0; // minor units
    };

    // `copies` labels of `width` characters, a cut before every one but the
    // first; captions in `language`. Every copy shows the same `now`.
    static QStringList lines(const Product &product, int copies, const QString &currency,
                             std::optional<int> sellByDays, int width, const QString &language,
                             const QDateTime &now);

    // The sell-by day: the calendar day `days` after `now`'s own day. Adding
    // days × 24 hours instead lands on the wrong day when a daylight-saving
    // change lies between, close to midnight.
    static QDate sellByDate(const QDateTime &now, int days);

    // The copies field: a whole number held to 1..kMaxCopies, 1 when it does
    // not read as one.
    static int copiesOf(QStringView field);
    // The sell-by field: its days when they are 1..kMaxSellByDays, else none.
    static std::optional<int> sellByDaysOf(QStringView field);
    // The sell-by field reads as more days than a label takes.
    static bool sellByTooLarge(QStringView field);
};

} // namespace velk::printing
