/*
 * Reads one print job's bytes as ESC/POS commands and rebuilds what they would print. decode walks
 * the bytes once: printable ones gather into the current text line, a line feed closes it, and
 * barcodes, QR codes, logos, cuts and drawer pulses become items of their own. Style commands only
 * change flags, which a line picks up when it begins. texts, count and all then filter the
 * finished items.
 */
#include "printer_paper.h"

namespace standin {

namespace {

// Code page 866 back to Unicode for the letters the client prints; anything
// else above 127 shows as U+FFFD so a wrong byte stands out.
QChar fromCp866(unsigned char b)
{
    if (b < 0x80)
        return QChar(b);
    if (b <= 0xAF)
        return QChar(0x0410 + (b - 0x80));
    if (b >= 0xE0 && b <= 0xEF)
        return QChar(0x0440 + (b - 0xE0));
    switch (b) {
    case 0xF0:
        return QChar(0x0401);
    case 0xF1:
        return QChar(0x0451);
    case 0xF6:
        return QChar(0x040E);
    case 0xF7:
        return QChar(0x045E);
    case 0xFC:
        return QChar(0x2116);
    default:
        return QChar(0xFFFD);
    }
}

} // namespace

PrinterPaper PrinterPaper::decode(const QByteArray &bytes)
{
    PrinterPaper paper;
    // Gives -1 past the end, which equals no byte, so a command cut short can be compared without
    // reading outside the buffer.
    const auto at = [&](qsizetype i) {
        return i < bytes.size() ? int(static_cast<unsigned char>(bytes[i])) : -1;
    };
    Item line;
    bool lineOpen = false;
    bool bold = false, doubleSize = false, doubleHeight = false, centred = false;
    const auto endLine = [&] {
        line.kind = Item::Text;
        if (!lineOpen) {
            line.bold = bold;
            line.doubleSize = doubleSize;
            line.doubleHeight = doubleHeight;
            line.centred = centred;
        }
        paper.items.append(line);
        line = Item();
        lineOpen = false;
    };
    qsizetype i = 0;
    while (i < bytes.size()) {
        const int b = at(i);
        if (b == 10) {
            endLine();
            ++i;
        } else if (b == 27) { // ESC
            const int c = at(i + 1);
            if (c == 64) {
                paper.initialised = paper.initialised || i == 0;
                i += 2;
            } else if (c == 116) {
                paper.codePage = at(i + 2);
                i += 3;
            } else if (c == 97) {
                centred = at(i + 2) == 1;
                i += 3;
            } else if (c == 69) {
                bold = at(i + 2) == 1;
                i += 3;
            } else if (c == 33) {
                // One byte sets both marks, overriding an earlier ESC E: 24 is 8 + 16, bold and
                // double height, and 0 clears both.
                const int n = at(i + 2);
                bold = (n & 8) != 0;
                doubleHeight = (n & 16) != 0;
                i += 3;
            } else if (c == 112) {
                paper.items.append(Item{.kind = Item::Drawer, .width = at(i + 3), .height = at(i + 4)});
                i += 5;
            } else {
                // Only the ESC is counted and skipped, so what follows is read afresh: ESC J 5
                // leaves a J in the text and counts two unknown bytes.
                ++paper.unknownBytes;
                ++i;
            }
        } else if (b == 28 && at(i + 1) == 46) { // FS .
            i += 2;
        } else if (b == 29) { // GS
            const int c = at(i + 1);
            if (c == 33) {
                doubleSize = at(i + 2) == 17;
                i += 3;
            } else if (c == 86) {
                paper.items.append(Item{.kind = Item::Cut});
                i += at(i + 2) == 66 ? 4 : 3;
            } else if (c == 72 || c == 104 || c == 119) {
                i += 3;
            } else if (c == 107) {
                const int symbology = at(i + 2);
                const int n = qMax(0, at(i + 3));
                QString data = QString::fromLatin1(bytes.mid(i + 4, n));
                // CODE128 data starts with its code set and writes a literal { as two, so {BA{{1
                // is kept as A{1.
                if (symbology == 73 && data.startsWith(u"{B"))
                    data = data.sliced(2).replace(QStringLiteral("{{"), QStringLiteral("{"));
                paper.items.append(Item{.kind = Item::Barcode, .text = data, .width = symbology});
                i += 4 + n;
            } else if (c == 118 && at(i + 2) == 48) {
                // Sizes come low byte first: 48, 0, 100, 0 means 48 bytes a row and 100 rows, so a
                // logo 384 dots wide and 8 + 4800 bytes to step over.
                const int rowBytes = at(i + 4) | (at(i + 5) << 8);
                const int rows = at(i + 6) | (at(i + 7) << 8);
                paper.items.append(Item{.kind = Item::Logo, .width = rowBytes * 8, .height = rows});
                i += 8 + qsizetype(rowBytes) * rows;
            } else if (c == 40 && at(i + 2) == 107) {
                // The length includes three bytes ahead of the payload: 13 means ten payload bytes
                // and a step of 18. Other functions are stepped over by the same length.
                const int n = at(i + 3) | (at(i + 4) << 8);
                if (at(i + 5) == 49 && at(i + 6) == 80)
                    paper.items.append(
                        Item{.kind = Item::Qr, .text = QString::fromUtf8(bytes.mid(i + 8, n - 3))});
                i += 5 + n;
            } else {
                ++paper.unknownBytes;
                ++i;
            }
        } else if (b < 0x20 || b == 0x7F) {
            ++paper.unknownBytes;
            ++i;
        } else {
            if (!lineOpen) {
                // The first character fixes the marks; a style change later in the line shows only
                // from the next line on.
                line.bold = bold;
                line.doubleSize = doubleSize;
                line.doubleHeight = doubleHeight;
                line.centred = centred;
                lineOpen = true;
            }
            line.text.append(fromCp866(static_cast<unsigned char>(b)));
            ++i;
        }
    }
    // Text after the last line feed still becomes a line; without the check, a job ending in a
    // line feed would gain a blank one.
    if (lineOpen)
        endLine();
    return paper;
}

QStringList PrinterPaper::texts() const
{
    QStringList out;
    for (const Item &item : items) {
        if (item.kind == Item::Text)
            out.append(item.text);
    }
    return out;
}

int PrinterPaper::count(Item::Kind kind) const
{
    return int(all(kind).size());
}

QList<PrinterPaper::Item> PrinterPaper::all(Item::Kind kind) const
{
    QList<Item> out;
    for (const Item &item : items) {
        if (item.kind == kind)
            out.append(item);
    }
    return out;
}

} // namespace standin
