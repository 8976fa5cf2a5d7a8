#pragma once

#include "kit/rough_text_width.h"
#include "kit/screen_namespaces.h"
#include "office/reports/report_item.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QMargins>

#include <QRect>
#include <memory>

#include <utility>

class QPainter;

namespace velk::office {

// How a report row is laid out and drawn: the label (14 px) and, whenever the
// line has a sub text (an empty one too), a grey 12-px line under it in three
// fifths of the width; 8 px; the value in two fifths, right-aligned, 14 px
// semi-bold in its colour; a grey chevron at the end of a tappable row. Right
// to left the row mirrors. A text of characters the interface font draws
// itself that fits its column is not laid out to be measured, so a panel
// measures thousands of rows cheaply; any other text is laid out once, as a
// fallback font's line (Arabic's) stands taller and a text is drawn in a box
// as tall as its lines.
//
// A bar row has the label in a 64-px column, then a 10-px rounded bar filled
// by its share from the start edge with the sub text under it, then the value
// in bold at the end. An expandable row shows its label and value bold, its
// sub text in its own colour and an open/closed arrow at the end. A strong
// line's label is bold; an indented one starts a step further in. A ledger
// row shows its sub text semi-bold in its sub colour where it has one, its
// value extra-bold when strong, and the value's sub text grey on one line
// under the value, shrunk to fit its column.
//
// A heading (13 px bold, 16 px above, 4 px below) and a grey note (12 px, in
// the space its item asks for) take the whole width at the start edge and
// wrap, laid out as a text label lays them out.
class ReportRowPainter
{
public:
    static constexpr int kInsetX = 16;
    static constexpr int kInsetY = 12;
    static constexpr int kGap = 8;
    static constexpr int kSubGap = 2;
    static constexpr int kChevron = 20;
    static constexpr int kBarLabel = 64;
    static constexpr int kBarHeight = 10;
    static constexpr int kIndentStep = 12;

    explicit ReportRowPainter(const QFont &base);

    // `lasting`: the row's texts live as long as the painter (a row made as
    // needed does not), so their widths may be remembered by where they are.
    int height(const ReportItem &row, int width, bool lasting = true) const;
    // A heading's or a note's height at `width`, its margins included.
    int textHeight(const ReportItem &text, int width) const;
    // The same on one line, for a width not known yet.
    int textLineHeight(const ReportItem &text) const;
    void paintText(QPainter &painter, const QRect &rect, const ReportItem &text,
                   Qt::LayoutDirection direction) const;
    // `ink`: how strongly the press tint shows, 0 to 1.
    // `open`: an expandable row shows its children.
    void paint(QPainter &painter, const QRect &rect, const ReportItem &row, Qt::LayoutDirection direction,
               qreal ink, bool open, bool lasting = true) const;

private:
    struct Face
    {
        QFont font;
        QFontMetricsF metrics;
        int line = 0;
        std::shared_ptr<kit::RoughTextWidth> rough;
    };
    struct Columns
    {
        int labelX = 0;
        int labelWidth = 0;
        int valueX = 0;
        int valueWidth = 0;
    };

    // A heading's or a note's font and where its text stands in its box.
    struct TextFace
    {
        QFont font;
        QFontMetrics metrics;
    };
    const TextFace &textFace(const ReportItem &text) const;
    static QMargins textMargins(const ReportItem &text);

    static Face makeFace(const QFont &base, qreal px, int weight);
    // A text as it stands unwrapped in a face: its width, and its height,
    // which is more than the face's own line when a script the face lacks
    // (Arabic) is drawn in a fallback font of taller lines, or the text
    // breaks its lines by hand.
    struct Unwrapped
    {
        qreal width = 0;
        int height = 0;
    };
    // Measured once per text: a layout asks for the rows' heights at
    // several widths.
    Unwrapped unwrapped(const Face &face, const QString &text) const;
    int textHeight(const Face &face, const QString &text, int width) const;
    // The height of the box a text unwrapped is drawn in whole.
    int unwrappedHeight(const Face &face, const QString &text) const;
    static Columns columns(int width, bool tappable);
    static int barValueWidth(int width);
    int barHeight(const ReportItem &row, int width) const;
    const Face &subFace(const ReportItem &row) const;
    const Face &valueFace(const ReportItem &row) const;
    // The value's sub text of a ledger row, shrunk until it fits `width`.
    QFont valueSubFont(const QString &text, int width) const;
    void paintBar(QPainter &painter, const QRect &rect, const ReportItem &row, bool rtl) const;

    Face m_label;
    Face m_sub;
    Face m_value;
    Face m_strongLabel;
    Face m_strongValue;
    Face m_markedSub;
    Face m_ledgerValue;
    Face m_valueSub;
    QFont m_icon;
    TextFace m_heading;
    TextFace m_note;
    mutable QHash<std::pair<const void *, const void *>, Unwrapped> m_unwrapped;
    // Whether the row measured or painted now has lasting texts.
    mutable bool m_lasting = true;
};

} // namespace velk::office
