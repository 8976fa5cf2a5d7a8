#pragma once

#include "platform/namespaces.h"
#include "printing/check_amounts.h"
#include "printing/slip.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace velk::core {
struct Menu;
struct OrderLine;
struct ReceiptLayout;
struct TillOrder;
} // namespace velk::core

namespace velk::printing {

// The receipt of a paid order, and the pieces the guest bill prints the same
// way: the item block and the order discount's label.
class SaleReceipt
{
public:
    static QStringList lines(const TillOrder &order, const QString &cashier, int width,
                             const CheckAmounts &amounts, const Menu *menu);

    // What an item block prints besides the item: the captions of its
    // promotion and discount rows, and on the sale receipt its VAT and codes.
    struct ItemCaptions
    {
        QString promo;
        QString gift;
        QString discount;
        double vatPercent = 0; // not above 0: no VAT row
        QString vat;
        bool codes = false;
        QString packageCode;
        QString ikpu;
    };
    // One order line: the row at the price before its promotion, then the
    // weighed detail, modifiers, note, promotion, line discount, VAT and
    // codes, names in `language`.
    static void itemBlock(Slip &slip, const OrderLine &line, const QString &language,
                          const ItemCaptions &captions);
    // "Скидка 10%:" for a discount given as a percentage, else "Скидка:".
    static QString discountLabel(const QString &caption, const TillOrder &order);
    // The venue block a layout asks for: its logo, the venue name, the legal
    // name (left out when it repeats the location's name, unless
    // `keepRepeatedLegalName`), the tax id, the header text and the
    // promotion QR code with its caption.
    static void venue(Slip &slip, const ReceiptLayout &layout, const std::optional<QString> &locationName,
                      bool keepRepeatedLegalName = false);
    // The thank-you text's lines, centred after a gap; nothing for none.
    static void footer(Slip &slip, const QString &text);
    // The layout of the menu, or the default one.
    static ReceiptLayout layoutOf(const Menu *menu);
    // A rate as it is written: 10 and 12.5.
    static QString percentText(double percent);
};

} // namespace velk::printing
