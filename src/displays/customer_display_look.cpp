/*
 * Reads the look message on the window's side and turns the receipt logo's raster into a BMP
 * picture. A raster that fails any check costs only the logo, because logoOf() catches its own
 * shape errors; those of the other fields reach the caller.
 */
#include "displays/customer_display_look.h"

#include "core/menu/receipt_layout.h"
#include "core/paper/receipt_logo_bmp.h"

namespace velk::displays {

namespace {

std::optional<QByteArray> logoOf(const Json &raster)
{
    if (!raster.is_object())
        return std::nullopt;
    try {
        ReceiptLayout layout;
        layout.showLogo = true;
        layout.width = json::reqInt(raster, "width");
        layout.height = json::reqInt(raster, "height");
        // The sizes are checked before the data is decoded, so 0 or 4097 dots a side ends here.
        if (layout.width < 1 || layout.width > CustomerDisplayLook::kMaxRasterDots || layout.height < 1 ||
            layout.height > CustomerDisplayLook::kMaxRasterDots)
            return std::nullopt;
        const QByteArray data = json::req<QString>(raster, "data").toLatin1();
        // Aborting on errors matters: by default Qt skips invalid characters and would return
        // shifted bytes.
        const auto decoded = QByteArray::fromBase64Encoding(data, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        layout.logoBytes = *decoded;
        // The whole raster, as a receipt's logo is checked before printing.
        if (!layout.hasLogo())
            return std::nullopt;
        const QByteArray bmp = receiptLogoBmp(layout);
        if (bmp.isEmpty())
            return std::nullopt;
        return bmp;
    } catch (const JsonShapeError &) {
        return std::nullopt;
    }
}

} // namespace

CustomerDisplayLook CustomerDisplayLook::fromJson(const Json &j)
{
    json::reqObject(j, "look");
    CustomerDisplayLook look;
    // A null raster is no object and gives no logo.
    if (const auto raster = j.find("logoRaster"); raster != j.end())
        look.logoPicture = logoOf(*raster);
    look.venueName = json::optOr<QString>(j, "venueName", QString());
    look.logoPath = json::opt<QString>(j, "logoPath");
    look.promoPaths = json::optOr<QStringList>(j, "promoPaths", {});
    return look;
}

} // namespace velk::displays
