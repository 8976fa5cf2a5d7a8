/*
 * Builds the lines of a paper slip one operation at a time, each appending to the shared `lines`,
 * so call order is print order. Text passes through `plain` first, which removes the control mark,
 * and then `wrap` where it may be too long. The marks for bold, big type, logo and QR code are put
 * on last, by ReceiptPrinter, so measuring and padding work on printable characters alone.
 */
#include "printing/slip.h"

#include "i18n/paper_labels.h"
#include "platform/clock.h"
#include "printing/receipt_printer.h"

#include <algorithm>

namespace velk::printing {

namespace {

// The blanks a wrap removes around its pieces: the Unicode white space of
// ASCII, Latin-1 and the general punctuation block, and the byte-order mark.
bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x09 && u <= 0x0D) || u == 0x20 || u == 0x85 || u == 0xA0 || u == 0x1680 ||
           (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 || u == 0x202F || u == 0x205F ||
           u == 0x3000 || u == 0xFEFF;
}

QStringView trimEnd(QStringView s)
{
    qsizetype end = s.size();
    while (end > 0 && isBlank(s[end - 1]))
        --end;
    return s.first(end);
}

// Returns a view into the caller's text, not a copy; a text of blanks alone gives an empty view.
QStringView trimStart(QStringView s)
{
    qsizetype start = 0;
    while (start < s.size() && isBlank(s[start]))
        ++start;
    return s.sliced(start);
}

QString spaces(qsizetype n)
{
    return QString(std::max<qsizetype>(n, 0), u' ');
}

} // namespace

QString Slip::plain(const QString &s)
{
    if (!s.contains(ReceiptPrinter::kControl))
        return s;
    QString out = s;
    return out.remove(ReceiptPrinter::kControl);
}

QStringList Slip::wrap(QStringView text, int width)
{
    // A width below one could never make progress.
    const qsizetype w = std::max(width, 1);
    QStringList pieces;
    QStringView rest = trimEnd(text);
    while (rest.size() > w) {
        // Looks one unit past the width, so a word ending exactly at the edge stays whole. "Green
        // tea large" at width 10 finds the space at 9 and gives "Green tea" and "large".
        qsizetype at = rest.first(w + 1).lastIndexOf(u' ');
        if (at <= 0)
            at = w;
        pieces.append(trimEnd(rest.first(at)).toString());
        rest = trimStart(rest.sliced(at));
    }
    pieces.append(rest.toString());
    return pieces;
}

void Slip::text(const QString &s, bool bold, bool center)
{
    for (QString piece : wrap(plain(s), width)) {
        // Padding goes in before the bold mark, which has to stay at the start of the line. Five
        // letters at width 48 get (48 − 5) / 2 = 21 spaces.
        if (center && piece.size() < width)
            piece.prepend(spaces((width - piece.size()) / 2));
        lines.append(bold ? ReceiptPrinter::boldLine(piece) : piece);
    }
}

void Slip::title(const QString &s)
{
    text(s, true, true);
}

void Slip::pair(const QString &left, const QString &value, bool bold)
{
    const QString right = plain(value);
    QStringList out;
    if (right.isEmpty()) {
        out = wrap(plain(left), width);
    } else {
        QString label = plain(left);
        qsizetype space = width - label.size() - right.size();
        if (space < 1) {
            // At width 32, a 30-unit label and a 9-unit value leave no room, so the label wraps at
            // 22 and its last piece shares the line with the value. A value as wide as the paper
            // leaves the label a width of 1, and the line runs over. The inner max keeps the
            // clamp's upper bound from falling below its lower one.
            const int labelWidth =
                int(std::clamp<qsizetype>(width - right.size() - 1, 1, std::max(width, 1)));
            out = wrap(label, labelWidth);
            label = out.takeLast();
            space = std::clamp<qsizetype>(width - label.size() - right.size(), 1, std::max(width, 1));
        }
        out.append(label + spaces(space) + right);
    }
    for (const QString &line : std::as_const(out))
        lines.append(bold ? ReceiptPrinter::boldLine(line) : line);
}

void Slip::detail(const QString &label, const QString &value)
{
    pair(QStringLiteral("  ") + label, value);
}

void Slip::item(const QString &name, const QString &qty, const QString &amount)
{
    // 30 units on 48-wide paper, 14 on 32. `wrap` gives at least one piece, so taking the first is
    // valid even for an empty name.
    const int nameWidth = width - 18;
    QStringList pieces = wrap(plain(name), nameWidth);
    lines.append(pieces.takeFirst().leftJustified(nameWidth) + plain(qty).rightJustified(7) +
                 plain(amount).rightJustified(11));
    lines.append(pieces);
}

void Slip::itemsHead(const QString &name, const QString &qty, const QString &amount)
{
    rule();
    item(name, qty, amount);
    rule();
}

void Slip::rule()
{
    lines.append(QString(std::max(width, 0), u'-'));
}

void Slip::gap()
{
    lines.append(QString());
}

void Slip::big(const QString &s)
{
    lines.append(ReceiptPrinter::bigLine(plain(s)));
}

void Slip::qr(const QString &data)
{
    lines.append(ReceiptPrinter::qrLine(data));
}

void Slip::venue(bool logo, const std::optional<QString> &name, const QStringList &headerLines,
                 const std::optional<QString> &promoQr, const QStringList &promoLines)
{
    // Remembered to tell at the end whether the block added a line.
    const qsizetype before = lines.size();
    const QString trimmed = plain(name.value_or(QString())).trimmed();
    if (logo)
        lines.append(ReceiptPrinter::logoLine());
    if (!trimmed.isEmpty()) {
        if (logo) {
            text(trimmed, true, true);
        } else {
            // `big` does not wrap by itself, so the name is cut here: 24 units a piece on 48-wide
            // paper.
            for (const QString &piece : wrap(trimmed, std::max(width / 2, 1)))
                big(piece);
        }
    }
    for (const QString &line : headerLines)
        text(line, false, true);
    if (promoQr) {
        qr(*promoQr);
        for (const QString &line : promoLines)
            text(line, false, true);
    }
    if (lines.size() > before)
        gap();
}

void Slip::guestBillFooter(const QString &toPay, const QList<QPair<QString, QString>> &after)
{
    const PaperLabels &t = paperLabels(language);
    pair(t.toPay + u':', toPay, true);
    for (const auto &[label, value] : after)
        pair(label, value);
    gap();
    text(t.printed + QStringLiteral(": ") + ReceiptPrinter::dateTime(Clock::instance().now().toLocalTime()),
         false, true);
    text(t.notFiscal, false, true);
    gap();
    text(QStringLiteral("СПАСИБО! ЖДЁМ ВАС СНОВА!"), false, true);
}

} // namespace velk::printing
