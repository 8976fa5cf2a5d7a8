/*
 * Reaches the PDF renderer through a function looked up in the velk_pdf module, and turns its
 * yes-or-no answer and output buffer into an optional.
 */
#include "floor/ui/editor/pdf_first_page.h"

#include "platform/module_entries.h"
#include "platform/module_library.h"

namespace velk::floor {

namespace {

using FirstPagePng = decltype(&::velkPdfFirstPagePng);

// Without the PDF module no PDF opens, as if each were broken.
FirstPagePng firstPagePng()
{
    // Looked up on the first call and kept, a null result included, so a failed lookup is not
    // tried again.
    static const FirstPagePng entry =
        platform::ModuleLibrary::entryOf<FirstPagePng>(QStringLiteral("velk_pdf"), "velkPdfFirstPagePng");
    return entry;
}

} // namespace

std::optional<QByteArray> pdfFirstPagePng(const QByteArray &pdf, int dpi, int maxSide, qint64 maxPixels,
                                          qsizetype maxBytes)
{
    const FirstPagePng render = firstPagePng();
    QByteArray png;
    if (!render || !render(&pdf, dpi, maxSide, maxPixels, maxBytes, &png))
        return std::nullopt;
    return png;
}

} // namespace velk::floor
