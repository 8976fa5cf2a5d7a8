/*
 * Makes a QR picture as PNG bytes, sets such a picture on a PDF page, and passes the results on to
 * be saved or printed. qrPng() measures its texts, sizes the image to them and paints the code
 * through paintQrModules(). printQrPng() chains qrSheetPdf(), the destination chooser and
 * deliverPdf(). The picture's measures all derive from kSide, so they scale together.
 */
#include "kit/paper/qr_pictures.h"

#include "kit/paper/print_destination_chooser.h"
#include "kit/save_or_share_file.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <stdexcept>

namespace velk::kit {

namespace {

constexpr int kSide = 1200;                 // S
constexpr qreal kQuiet = 0.08 * kSide;      // Q = 96
constexpr qreal kCode = kSide - 2 * kQuiet; // 1008
// 96 + 1008 + 57.6 = 1161.6: the texts start a little below the code.
constexpr qreal kTextTop = kQuiet + kCode + 0.6 * kQuiet;
constexpr qreal kTitleGap = 0.015 * kSide;
constexpr qreal kSubtitleGap = 0.01 * kSide;
constexpr qreal kBottom = 0.6 * kQuiet;
constexpr int kTextFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;

// The Part's system font is not on this system: the interface font is.
QFont pictureFont(qreal px, int weight)
{
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(int(px));
    font.setWeight(QFont::Weight(weight));
    return font;
}

std::optional<QString> shown(const std::optional<QString> &text)
{
    // Blank text counts as absent, so it takes neither height nor gap; other text is returned
    // untrimmed.
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text;
}

qreal textHeight(const QFont &font, const QString &text)
{
    // The width and flags must match those of drawText() in qrPng(), or the lines would wrap
    // differently from what was measured. The height of 1e6 is just room enough not to limit the
    // text.
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, kCode, 1e6), kTextFlags, text).height();
}

} // namespace

void paintQrModules(QPainter &painter, const QrMatrix &matrix, QPointF origin, qreal side)
{
    if (matrix.size <= 0)
        return;
    // The caller's pen, brush and render hints come back with restore().
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // A matrix of 21 on a side of 1008 has modules of 48, each drawn 48.5 wide.
    const qreal module = side / matrix.size;
    for (int row = 0; row < matrix.size; ++row) {
        for (int column = 0; column < matrix.size; ++column) {
            if (matrix.isDark(row, column))
                painter.drawRect(QRectF(origin.x() + column * module, origin.y() + row * module, module + 0.5,
                                        module + 0.5));
        }
    }
    painter.restore();
}

QCoro::Task<QByteArray> qrPng(QString data, std::optional<QString> title, std::optional<QString> subtitle)
{
    const std::optional<QrMatrix> matrix = QrMatrix::encode(data);
    if (!matrix)
        throw std::runtime_error("the text does not fit in a QR code");
    title = shown(title);
    subtitle = shown(subtitle);
    const QFont titleFont = pictureFont(0.055 * kSide, 700);
    const QFont subtitleFont = pictureFont(0.035 * kSide, 500);
    const qreal titleHeight = title ? textHeight(titleFont, *title) : 0;
    const qreal subtitleHeight = subtitle ? textHeight(subtitleFont, *subtitle) : 0;
    // Without texts this is 1161.6 + 57.6 = 1219.2, so an image 1219 high. A title 80 high adds 80
    // + 18 and makes it 1317.
    qreal height = kTextTop + kBottom;
    if (title)
        height += titleHeight + kTitleGap;
    if (subtitle)
        height += subtitleHeight + kSubtitleGap;

    QImage image(kSide, int(std::lround(height)), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is encoded.
        QPainter painter(&image);
        paintQrModules(painter, *matrix, QPointF(kQuiet, kQuiet), kCode);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setPen(Qt::black);
        if (title) {
            painter.setFont(titleFont);
            painter.drawText(QRectF(kQuiet, kTextTop, kCode, titleHeight), kTextFlags, *title);
        }
        if (subtitle) {
            painter.setFont(subtitleFont);
            // Below a title 80 high the subtitle starts at 1161.6 + 80 + 18 = 1259.6; without one
            // it takes the title's place.
            const qreal top = title ? kTextTop + titleHeight + kTitleGap : kTextTop;
            painter.drawText(QRectF(kQuiet, top, kCode, subtitleHeight), kTextFlags, *subtitle);
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw std::runtime_error("the picture could not be encoded");
    co_return png;
}

QByteArray qrSheetPdf(const QByteArray &png)
{
    QImage picture;
    if (!picture.loadFromData(png, "PNG") || picture.width() <= 0)
        throw std::runtime_error("the picture could not be read");
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer and its painter are destroyed at the end of this scope, the painter first,
        // which completes the document in `pdf` before it is returned.
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
        QPainter painter(&writer);
        // Painted in points.
        painter.scale(writer.resolution() / 72.0, writer.resolution() / 72.0);
        const QRectF page = writer.pageLayout().paintRect(QPageLayout::Point);
        constexpr qreal kBox = 100.0 / 25.4 * 72; // 100 mm in points
        // The margins leave 170 mm of the A4 width, so the 100 mm box (about 283.5 points) fits. A
        // picture of 1200 by 1317 then becomes about 311 points high.
        const qreal width = std::min(kBox, page.width());
        const qreal height = width * picture.height() / picture.width();
        // Painting starts at the margins' corner.
        const QRectF target((page.width() - width) / 2, (page.height() - height) / 2, width, height);
        painter.drawImage(target, picture);
    }
    return pdf;
}

QCoro::Task<bool> saveQrPng(QWidget *context, QByteArray png, QString name)
{
    co_return co_await saveOrShareFile(context, std::move(png), std::move(name));
}

QCoro::Task<> printQrPng(QWidget *context, QByteArray png, QString name)
{
    // Made before the dialog opens, so an unreadable picture raises its error without asking for a
    // printer first.
    const QByteArray pdf = qrSheetPdf(png);
    const std::optional<PrintDestination> destination =
        co_await PrintDestinationChooser::instance().choose(context, name);
    if (!destination)
        co_return;
    co_await deliverPdf(*destination, name, pdf);
}

} // namespace velk::kit
