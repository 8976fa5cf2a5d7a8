#pragma once

#include "core/json.h"
#include "i18n/service_l.h"
#include "platform/namespaces.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace velk::core {

// How receipts are laid out. A default-built layout is the one used when the
// snapshot has none (note its VAT rate of 0); a layout read from the snapshot
// defaults its rate to 12.
struct ReceiptLayout
{
    bool showLogo = true;
    bool showName = true;
    qint64 width = 0;  // logo width in printer dots
    qint64 height = 0; // logo height in printer dots
    // One-bit raster: `height` rows of ceil(width / 8) bytes, most significant
    // bit first, a set bit printed black.
    QByteArray logoBytes;
    QString headerText;
    QString legalName;
    QString inn;
    bool showOrderNumber = true;
    bool showCashier = true;
    QString promoQrUrl;
    QString promoQrText;
    QString footerText = serviceL().receiptThanks;
    QString footerMode = QStringLiteral("single"); // or "random"
    QStringList footerPhrases;
    QString language = QStringLiteral("ru"); // "ru", "uz" or "en"
    double vatPercent = 0;
    bool showItemCodes = true;
    bool showReviewQr = true;

    static ReceiptLayout fromJson(const Json &j);

    // Bytes needed for the raster the sizes describe; none when the sizes are
    // not both positive or the count would not fit.
    std::optional<qint64> rasterBytes() const;
    // A logo is printed only when it is switched on and the bytes hold the
    // whole raster; a short raster counts as no logo, never read past its end.
    bool hasLogo() const;
    // The location name for the header: none when the logo stands for it.
    std::optional<QString> headerName(const std::optional<QString> &name) const;
    // A multi-line setting as printable lines: trimmed, empty ones dropped.
    static QStringList textLines(const QString &text);
};

} // namespace velk::core
