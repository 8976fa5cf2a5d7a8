/*
 * Reads the file with readPictureFile, then swaps a PDF's bytes for the page rendered by
 * pdfFirstPagePng.
 */
#include "floor/ui/editor/underlay_picture.h"

#include "floor/ui/editor/pdf_first_page.h"

namespace velk::floor {

std::optional<PickedPicture> underlayPicture(const QString &path)
{
    std::optional<PickedPicture> picture = readPictureFile(path);
    if (!picture || !picture->name.toLower().endsWith(QStringLiteral(".pdf")))
        return picture;
    std::optional<QByteArray> png = pdfFirstPagePng(picture->bytes);
    if (!png)
        return std::nullopt;
    // The name is known to end in .pdf here, so the cut takes just the suffix: Hall.PDF becomes
    // Hall.png.
    return PickedPicture{picture->name.chopped(4) + QStringLiteral(".png"), std::move(*png)};
}

} // namespace velk::floor
