#include "floor/ui/editor/pdf_first_page.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>

#include <algorithm>
#include <cmath>

namespace velk::floor {

std::optional<QByteArray> pdfFirstPagePng(const QByteArray &pdf, int dpi, int maxSide, qint64 maxPixels,
                                          qsizetype maxBytes)
{
    QBuffer source;
    source.setData(pdf);
    if (pdf.isEmpty() || !source.open(QIODevice::ReadOnly))
        return std::nullopt;
    QPdfDocument document;
    document.load(&source);
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() < 1)
        return std::nullopt;

    // Points are 1/72 inch.
    QSizeF pixels = document.pagePointSize(0) * (double(dpi) / 72.0);
    const double longer = std::max(pixels.width(), pixels.height());
    if (!(longer > 0))
        return std::nullopt;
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
            return std::nullopt;
        // A page without a background of its own would show the plan through it.
        QImage opaque(size, QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter(&opaque).drawImage(0, 0, page);

        QByteArray png;
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        if (!opaque.save(&out, "PNG"))
            return std::nullopt;
        if (png.size() <= maxBytes)
            return png;
        pixels *= std::max(0.5, std::sqrt(double(maxBytes) / double(png.size())) * 0.9);
    }
    return std::nullopt;
}

} // namespace velk::floor
