#include "printing/barcode_labels.h"

#include "i18n/label_captions.h"
#include "printing/receipt_printer.h"
#include "printing/slip.h"

#include <algorithm>

namespace velk::printing {

namespace {

// The field trimmed as a whole number of any size, or none. Digits only: the
// fields take nothing else, and a sign or a space inside does not read.
std::optional<qint64> wholeOf(QStringView field)
{
    const QStringView digits = field.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Anything past the largest bound reads as that bound plus one: only
        // "too many" matters beyond it.
        value = std::min<qint64>(value * 10 + (c.unicode() - u'0'), qint64(1) << 40);
    }
    return value;
}

} // namespace

QDate BarcodeLabels::sellByDate(const QDateTime &now, int days)
{
    return now.date().addDays(days);
}

int BarcodeLabels::copiesOf(QStringView field)
{
    const qint64 n = wholeOf(field).value_or(1);
    return int(std::clamp<qint64>(n, 1, kMaxCopies));
}

std::optional<int> BarcodeLabels::sellByDaysOf(QStringView field)
{
    const std::optional<qint64> n = wholeOf(field);
    if (!n || *n < 1 || *n > kMaxSellByDays)
        return std::nullopt;
    return int(*n);
}

bool BarcodeLabels::sellByTooLarge(QStringView field)
{
    const std::optional<qint64> n = wholeOf(field);
    return n && *n > kMaxSellByDays;
}

QStringList BarcodeLabels::lines(const Product &product, int copies, const QString &currency,
                                 std::optional<int> sellByDays, int width, const QString &language,
                                 const QDateTime &now)
{
    const LabelCaptions &c = labelCaptions(language);
    QStringList out;
    for (int copy = 0; copy < copies; ++copy) {
        if (copy > 0)
            out.append(QChar(0x01) + QStringLiteral("CUT"));
        Slip slip;
        slip.width = width;
        slip.language = language;
        slip.text(product.name, true, true);
        slip.big((ReceiptPrinter::receiptMoney(product.price) + u' ' + currency).trimmed());
        if (product.barcode && !product.barcode->isEmpty())
            slip.lines.append(QChar(0x01) + QStringLiteral("BC:") + *product.barcode);
        slip.text(c.made + QStringLiteral(": ") + ReceiptPrinter::dateTime(now));
        if (sellByDays && *sellByDays > 0) {
            const QString date = sellByDate(now, *sellByDays).toString(QStringLiteral("dd.MM.yyyy"));
            slip.text(c.sellBy + QStringLiteral(": ") + date, true);
        }
        out.append(slip.lines);
    }
    return out;
}

} // namespace velk::printing
