#include "platform/module_entries.h"
#include "platform/module_library.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>

#include <algorithm>
#include <cmath>

// The PDF engine sits in this module, loaded when the first PDF is read:
// the client's start does not wait for it.

extern "C" Q_DECL_EXPORT int velkModuleInterface()
{
    return velk::platform::ModuleLibrary::kInterface;
}

extern "C" Q_DECL_EXPORT bool velkPdfFirstPagePng(const QByteArray *pdf, int dpi, int maxSide,
                                                  qint64 maxPixels, qsizetype maxBytes, QByteArray *png)
{
    QBuffer source;
    source.setData(*pdf);
    if (pdf->isEmpty() || !source.open(QIODevice::ReadOnly))
        return false;
    QPdfDocument document;
    document.load(&source);
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() < 1)
        return false;

    // Points are 1/72 inch.
    QSizeF pixels = document.pagePointSize(0) * (double(dpi) / 72.0);
    const double longer = std::max(pixels.width(), pixels.height());
    if (!(longer > 0))
        return false;
    if (longer > maxSide)
        pixels *= maxSide / longer;
    const double area = pixels.width() * pixels.height();
    if (area > double(maxPixels))
        pixels *= std::sqrt(double(maxPixels) / area);

    // A busy page (a scanned plan) can still be too many bytes as PNG: try
    // smaller until it fits.
    for (int attempt = 0; attempt < 8; ++attempt) {
        QSize size(std::max(1, int(std::lround(pixels.width()))),
                   std::max(1, int(std::lround(pixels.height()))));
        // Rounding may have gone a pixel over the budget.
        if (qint64(size.width()) * size.height() > maxPixels)
            size = QSize(std::max(1, int(pixels.width())), std::max(1, int(pixels.height())));
        const QImage page = document.render(0, size);
        if (page.isNull())
            return false;
        // A page without a background of its own would show the plan through it.
        QImage opaque(size, QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter(&opaque).drawImage(0, 0, page);

        QByteArray encoded;
        QBuffer out(&encoded);
        out.open(QIODevice::WriteOnly);
        if (!opaque.save(&out, "PNG"))
            return false;
        if (encoded.size() <= maxBytes) {
            *png = std::move(encoded);
            return true;
        }
        pixels *= std::max(0.5, std::sqrt(double(maxBytes) / double(encoded.size())) * 0.9);
    }
    return false;
}
