#include "office/ui/reports/report_row_painter.h"

#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/theme.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velk::office {

namespace {

const ReportLine &lineOf(const ReportItem &row)
{
    static const ReportLine none;
    const ReportLine *line = row.blocks.isEmpty() ? nullptr : std::get_if<ReportLine>(&row.blocks.front());
    return line ? *line : none;
}

} // namespace

ReportRowPainter::ReportRowPainter(const QFont &base)
    : m_label(makeFace(base, 14, 400))
    , m_sub(makeFace(base, 12, 400))
    , m_value(makeFace(base, 14, 600))
    , m_icon(kit::iconFont(18))
{}

ReportRowPainter::Face ReportRowPainter::makeFace(const QFont &base, qreal px, int weight)
{
    const QFont font = kit::font(px, weight).resolve(base);
    const QFontMetricsF metrics(font);
    return {font, metrics, int(std::ceil(metrics.height()))};
}

int ReportRowPainter::textHeight(const Face &face, const QString &text, int width)
{
    // An empty text still holds its line.
    if (face.metrics.horizontalAdvance(text) <= width)
        return face.line;
    return std::max(
        face.line,
        int(std::ceil(face.metrics.boundingRect(QRectF(0, 0, std::max(1, width), 1e6), Qt::TextWordWrap, text)
                          .height())));
}

ReportRowPainter::Columns ReportRowPainter::columns(int width, bool tappable)
{
    const int inner = std::max(0, width - 2 * kInsetX - (tappable ? kChevron : 0) - kGap);
    Columns c;
    c.labelX = kInsetX;
    c.labelWidth = inner * 3 / 5;
    c.valueX = c.labelX + c.labelWidth + kGap;
    c.valueWidth = inner - c.labelWidth;
    return c;
}

int ReportRowPainter::height(const ReportItem &row, int width) const
{
    const ReportLine &line = lineOf(row);
    const Columns c = columns(width, bool(row.onTap));
    int left = textHeight(m_label, line.label, c.labelWidth);
    if (line.sub)
        left += kSubGap + textHeight(m_sub, *line.sub, c.labelWidth);
    const int right = textHeight(m_value, line.value, c.valueWidth);
    return 2 * kInsetY + std::max(left, right);
}

void ReportRowPainter::paint(QPainter &painter, const QRect &rect, const ReportItem &row,
                             Qt::LayoutDirection direction, qreal ink) const
{
    if (ink > 0) {
        QColor tint = kit::pressOverlay().first;
        tint.setAlphaF(tint.alphaF() * float(ink));
        painter.fillRect(rect, tint);
    }
    const ReportLine &line = lineOf(row);
    const bool rtl = direction == Qt::RightToLeft;
    const Columns c = columns(rect.width(), bool(row.onTap));
    // Places from the row's start edge, mirrored right to left.
    const auto place = [&](int x, int y, int w, int h) {
        return QRect(rtl ? rect.right() + 1 - x - w : rect.left() + x, y, w, h);
    };
    // Absolute: the painter's direction would flip them back.
    const int startFlag = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    const int endFlag = Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight);
    const int top = rect.top() + kInsetY;

    painter.setLayoutDirection(direction);
    const int labelHeight = textHeight(m_label, line.label, c.labelWidth);
    painter.setFont(m_label.font);
    painter.setPen(kit::rgba(kit::palette::officeText));
    painter.drawText(place(c.labelX, top, c.labelWidth, labelHeight), startFlag | Qt::TextWordWrap,
                     line.label);
    if (line.sub) {
        const int y = top + labelHeight + kSubGap;
        painter.setFont(m_sub.font);
        painter.setPen(kit::rgba(kit::palette::officeSecondary));
        painter.drawText(place(c.labelX, y, c.labelWidth, textHeight(m_sub, *line.sub, c.labelWidth)),
                         startFlag | Qt::TextWordWrap, *line.sub);
    }
    // Figures read left to right in every language: "1 200" never "200 1".
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.setFont(m_value.font);
    painter.setPen(kit::rgba(line.colour.value_or(kit::palette::officeText)));
    painter.drawText(place(c.valueX, top, c.valueWidth, textHeight(m_value, line.value, c.valueWidth)),
                     endFlag | Qt::TextWordWrap, line.value);
    if (row.onTap) {
        painter.setFont(m_icon);
        painter.setPen(kit::rgba(kit::palette::officeSecondary));
        const QRect chevron = place(rect.width() - kInsetX - kChevron, rect.top(), kChevron, rect.height());
        painter.drawText(chevron, Qt::AlignCenter,
                         QString(rtl ? kit::icon::chevronLeft : kit::icon::chevronRight));
    }
}

} // namespace velk::office
