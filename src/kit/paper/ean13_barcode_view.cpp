/*
 * Draws a code as black bars with its digits below. setData() turns the code into a list of
 * modules, true for a bar, and fixes the widget's size from it; sizeHint() and paintEvent() work
 * from that stored state. An empty list means there is nothing to show, so the size is zero and
 * nothing is painted.
 */
#include "kit/paper/ean13_barcode_view.h"

#include "core/paper/ean13.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace velk::kit {

namespace {

constexpr int kDigitsGap = 2;

// The slips' monospace face, as the printer's digits look.
QFont digitsFont()
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(13);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    return font;
}

} // namespace

Ean13BarcodeView::Ean13BarcodeView(const QString &code, qreal barWidth, QWidget *parent)
    : QWidget(parent)
{
    // Set before setData(), because sizeHint() measures the digits in the widget's own font.
    setFont(digitsFont());
    setData(code, barWidth);
}

void Ean13BarcodeView::setData(const QString &code, qreal barWidth)
{
    QList<bool> modules = ean13Modules(code);
    const bool changed = modules != m_modules || barWidth != m_barWidth || code != m_code;
    // Stored before setFixedSize() below, since sizeHint() reads both.
    m_code = code;
    m_barWidth = barWidth;
    if (!changed)
        return;
    m_modules = std::move(modules);
    setFixedSize(sizeHint());
    updateGeometry();
    update();
}

QSize Ean13BarcodeView::sizeHint() const
{
    if (m_modules.isEmpty())
        return {0, 0};
    const QFontMetrics metrics(font());
    const int width = std::max(int(std::ceil(m_barWidth)), metrics.horizontalAdvance(m_code));
    return {width, kBarHeight + kDigitsGap + metrics.height()};
}

void Ean13BarcodeView::paintEvent(QPaintEvent *)
{
    if (m_modules.isEmpty())
        return;
    QPainter painter(this);
    const qreal module = m_barWidth / m_modules.size();
    // The widget is wider than the bars when the digits are; the bars are then centred.
    const qreal left = (width() - m_barWidth) / 2;
    // One rectangle per run of bar modules, so neighbours leave no seam.
    for (qsizetype i = 0; i < m_modules.size();) {
        if (!m_modules[i]) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < m_modules.size() && m_modules[end])
            ++end;
        // With modules 2 wide, a run from i = 3 to end = 5 starts 6 from the left and is 4 wide.
        painter.fillRect(QRectF(left + i * module, 0, (end - i) * module, kBarHeight), Qt::black);
        i = end;
    }
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, kBarHeight + kDigitsGap, width(), height() - kBarHeight - kDigitsGap),
                     Qt::AlignHCenter | Qt::AlignTop, m_code);
}

} // namespace velk::kit
