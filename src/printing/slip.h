#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

#include "platform/namespaces.h"

namespace velk::printing {

// A paper document before it is printed: lines of `width` characters (UTF-16
// units) for a printer with fixed-width type. A line that begins with U+0001
// is a control line (see ReceiptPrinter): bold, large type, logo, barcode, QR
// code or cut. Document builders append with the operations below and hand
// `lines` on to the encoder or the slip view.
struct Slip
{
    int width = 48;                          // 32 on 58 mm paper, 48 on 80 mm
    QString language = QStringLiteral("ru"); // the receipt language of the captions
    QStringList lines;

    // `s` wrapped at the width; centred pieces get half the free space in
    // front (rounded down); bold pieces become bold control lines.
    void text(const QString &s, bool bold = false, bool center = false);
    // Centred and bold.
    void title(const QString &s);
    // A label on the left and a value flush right; the value is never
    // wrapped, the label makes room for it.
    void pair(const QString &left, const QString &right, bool bold = false);
    // An indented label under an item, with its value flush right.
    void detail(const QString &label, const QString &value = {});
    // Name, quantity and amount columns of width − 18, 7 and 11: the name
    // wraps, its further pieces on lines of their own; a quantity or amount
    // wider than its column is not cut.
    void item(const QString &name, const QString &qty, const QString &amount);
    // The item column captions between two rules.
    void itemsHead(const QString &name, const QString &qty, const QString &amount);
    void rule();
    void gap();
    void big(const QString &s);
    void qr(const QString &data);

    // The head of every receipt-like slip: the logo, the venue name (bold
    // under a logo, else in big type wrapped at half the width, big type
    // being twice as wide), centred header lines, and the promotion QR code
    // with its centred caption lines (which never print without the code).
    // One empty line closes the block only when something was printed, so a
    // venue with nothing to show starts the slip at its title.
    void venue(bool logo, const std::optional<QString> &name, const QStringList &headerLines = {},
               const std::optional<QString> &promoQr = std::nullopt, const QStringList &promoLines = {});
    // The guest bill's closing block: the amount due in bold, `after` as
    // label/value rows, the moment of printing (the clock's local now), the
    // not-fiscal mark and the thank-you line. Captions in the slip's own
    // `language`; the thank-you line is Russian in every language.
    void guestBillFooter(const QString &toPay, const QList<QPair<QString, QString>> &after = {});

    // Outside text (a product or table name, a note, the venue's lines)
    // without the control mark: at the start of a line, or of a piece the
    // wrap puts on a line of its own, it would make the rest a printer
    // command (a cut, a QR code) instead of text. Taken out, the words print
    // as they were typed. Every operation above takes it out of what it is
    // given; a builder that makes lines of its own passes outside text here.
    static QString plain(const QString &s);

    // The one word wrap of slips. Trailing blanks go; leading blanks stay, so
    // an indent survives on the first piece. Lines break at the last space at
    // or before `width`, or hard at `width` when a word is longer; blanks
    // around a break go. Always at least one piece (the empty text gives one
    // empty piece).
    static QStringList wrap(QStringView text, int width);
};

} // namespace velk::printing
