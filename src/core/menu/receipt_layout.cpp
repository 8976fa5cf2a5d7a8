/*
 * Turns the snapshot's JSON into a receipt layout and answers which parts of it can be printed.
 * Typed settings are read strictly, while the language code and the raster's data fall back
 * quietly. The raster is kept even when its bytes are too few for its sizes; hasLogo compares the
 * two through rasterBytes, and headerName rests on that answer.
 */
#include "core/menu/receipt_layout.h"

#include "core/menu/record_reading.h"

#include <limits>

namespace velk::core {

namespace {

QString receiptLanguage(const Json &j)
{
    // The match is exact: a missing, non-string or unlisted code, "RU" included, gives "ru".
    const auto it = j.find("language");
    if (it != j.end() && it->is_string()) {
        const QString code = json::toQString(it->get_ref<const std::string &>());
        if (code == u"ru" || code == u"uz" || code == u"en")
            return code;
    }
    return QStringLiteral("ru");
}

} // namespace

ReceiptLayout ReceiptLayout::fromJson(const Json &j)
{
    ReceiptLayout r;
    r.showLogo = json::optOr<bool>(j, "showLogo", true);
    r.showName = json::optOr<bool>(j, "showName", true);
    if (const Json *raster = records::optValue(j, "logoRaster")) {
        json::reqObject(*raster, "logoRaster");
        r.width = json::optInt(*raster, "width", 0);
        r.height = json::optInt(*raster, "height", 0);
        // The one tolerant part: a missing or broken raster is no logo.
        const auto data = raster->find("data");
        if (data != raster->end() && data->is_string()) {
            const std::string &text = data->get_ref<const std::string &>();
            const QByteArray base64(text.data(), qsizetype(text.size()));
            // One bad character drops the whole picture. The default options would skip it and
            // shift every pixel that follows.
            auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
            if (decoded)
                r.logoBytes = std::move(*decoded);
        }
    }
    r.headerText = json::optOr<QString>(j, "headerText", {});
    r.legalName = json::optOr<QString>(j, "legalName", {});
    r.inn = json::optOr<QString>(j, "inn", {});
    r.showOrderNumber = json::optOr<bool>(j, "showOrderNumber", true);
    r.showCashier = json::optOr<bool>(j, "showCashier", true);
    r.promoQrUrl = json::optOr<QString>(j, "promoQrUrl", {});
    r.promoQrText = json::optOr<QString>(j, "promoQrText", {});
    r.footerText = json::optOr<QString>(j, "footerText", serviceL().receiptThanks);
    r.footerMode = json::optOr<QString>(j, "footerMode", QStringLiteral("single"));
    r.footerPhrases = records::optTexts(j, "footerPhrases");
    r.language = receiptLanguage(j);
    r.vatPercent = json::optNum(j, "vatPercent", 12);
    r.showItemCodes = json::optOr<bool>(j, "showItemCodes", true);
    r.showReviewQr = json::optOr<bool>(j, "showReviewQr", true);
    return r;
}

std::optional<qint64> ReceiptLayout::rasterBytes() const
{
    if (width <= 0 || height <= 0)
        return std::nullopt;
    // Each row is padded to whole bytes: 385 dots by 10 rows takes 49 * 10 = 490 bytes. The
    // product is taken in 128 bits so it can be compared with the qint64 limit before narrowing.
    const __int128 bytes = __int128(height) * ((width + 7) / 8);
    if (bytes > std::numeric_limits<qint64>::max())
        return std::nullopt;
    return qint64(bytes);
}

bool ReceiptLayout::hasLogo() const
{
    if (!showLogo || logoBytes.isEmpty())
        return false;
    const auto needed = rasterBytes();
    return needed && logoBytes.size() >= *needed;
}

std::optional<QString> ReceiptLayout::headerName(const std::optional<QString> &name) const
{
    // Switching the name off is not enough: with a short raster the name still prints, so the
    // header is not left without both.
    if (!showName && hasLogo())
        return std::nullopt;
    return name;
}

QStringList ReceiptLayout::textLines(const QString &text)
{
    QStringList lines;
    for (const QStringView piece : QStringView(text).split(u'\n')) {
        // Trimming also removes the \r of a \r\n line end: "A\r\n\n B" gives "A" and "B".
        const QStringView trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            lines.append(trimmed.toString());
    }
    return lines;
}

} // namespace velk::core
