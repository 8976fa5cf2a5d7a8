#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace standin {

// What a receipt printer would have put on paper for one job's bytes: the
// text back in Unicode with its marks, the logo's size, barcode and QR
// payloads, cuts and drawer pulses, in the order they came. Commands it
// does not know are counted, so a test sees bytes no printer would take.
struct PrinterPaper
{
    struct Item
    {
        enum Kind { Text, Logo, Barcode, Qr, Cut, Drawer };
        Kind kind = Text;
        QString text; // a text line; a barcode's or QR code's payload
        bool bold = false;
        bool doubleSize = false;   // double width and height (GS ! 17)
        bool doubleHeight = false; // ESC ! with double height
        bool centred = false;
        int width = 0;  // logo: dots; barcode: the symbology (67 EAN-13, 73 CODE128)
        int height = 0; // logo: rows
    };

    QList<Item> items;
    int unknownBytes = 0;
    bool initialised = false; // began with ESC @
    int codePage = -1;

    static PrinterPaper decode(const QByteArray &bytes);

    // The text lines alone, in order.
    QStringList texts() const;
    int count(Item::Kind kind) const;
    QList<Item> all(Item::Kind kind) const;
};

} // namespace standin
