#pragma once

#include "kit/screen_namespaces.h"
#include "office/reports/report_item.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRect>

class QPainter;

namespace velk::office {

// How a report row is laid out and drawn: the label (14 px) and, whenever the
// line has a sub text (an empty one too), a grey 12-px line under it in three
// fifths of the width; 8 px; the value in two fifths, right-aligned, 14 px
// semi-bold in its colour; a grey chevron at the end of a tappable row. Right
// to left the row mirrors. A text that fits its column is not laid out to be
// measured, so a panel measures thousands of rows cheaply.
class ReportRowPainter
{
public:
    static constexpr int kInsetX = 16;
    static constexpr int kInsetY = 12;
    static constexpr int kGap = 8;
    static constexpr int kSubGap = 2;
    static constexpr int kChevron = 20;

    explicit ReportRowPainter(const QFont &base);

    int height(const ReportItem &row, int width) const;
    // `ink`: how strongly the press tint shows, 0 to 1.
    void paint(QPainter &painter, const QRect &rect, const ReportItem &row, Qt::LayoutDirection direction,
               qreal ink) const;

private:
    struct Face
    {
        QFont font;
        QFontMetricsF metrics;
        int line = 0;
    };
    struct Columns
    {
        int labelX = 0;
        int labelWidth = 0;
        int valueX = 0;
        int valueWidth = 0;
    };

    static Face makeFace(const QFont &base, qreal px, int weight);
    static int textHeight(const Face &face, const QString &text, int width);
    static Columns columns(int width, bool tappable);

    Face m_label;
    Face m_sub;
    Face m_value;
    QFont m_icon;
};

} // namespace velk::office
