/*
 * Measures and paints the rows of a report, and its headings and notes. Rows go through height()
 * and paint(), which share the columns, the faces and textHeight(), so a row is drawn with the
 * very sizes its height was counted from; a change to one of the two needs the same change in the
 * other. Headings and notes take a path of their own with integer metrics, through textHeight()
 * for an item and paintText(). Both height() and paint() first set m_lasting, which tells
 * unwrapped() whether it may remember a measurement.
 */
#include "office/ui/reports/report_row_painter.h"

#include "office/reports/report_kit.h"

#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/theme.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace velk::office {

namespace {

// Reads the first block of an item as a line. An item without blocks, or whose first block is
// something else, gives one shared empty line, static so that the returned reference stays valid.
const ReportLine &lineOf(const ReportItem &row)
{
    static const ReportLine none;
    const ReportLine *line = row.blocks.isEmpty() ? nullptr : std::get_if<ReportLine>(&row.blocks.front());
    return line ? *line : none;
}

} // namespace

// Each font sets its own size and weight and takes what it leaves open from the base font. The
// heading and the note hold integer metrics, the other faces fractional ones.
ReportRowPainter::ReportRowPainter(const QFont &base)
    : m_label(makeFace(base, 14, 400))
    , m_sub(makeFace(base, 12, 400))
    , m_value(makeFace(base, 14, 600))
    , m_strongLabel(makeFace(base, 14, 700))
    , m_strongValue(makeFace(base, 14, 700))
    , m_markedSub(makeFace(base, 12, 600))
    , m_ledgerValue(makeFace(base, 14, 800))
    , m_valueSub(makeFace(base, 11, 400))
    , m_icon(kit::iconFont(18))
    , m_heading{kit::font(13, 700).resolve(base), QFontMetrics(kit::font(13, 700).resolve(base))}
    , m_note{kit::font(12, 400).resolve(base), QFontMetrics(kit::font(12, 400).resolve(base))}
{}

const ReportRowPainter::TextFace &ReportRowPainter::textFace(const ReportItem &text) const
{
    return text.kind == ReportItem::Kind::Section ? m_heading : m_note;
}

// A heading has fixed margins, with more room above it than below, while any other text brings its
// own.
QMargins ReportRowPainter::textMargins(const ReportItem &text)
{
    return text.kind == ReportItem::Kind::Section ? QMargins(4, 16, 4, 4) : text.space;
}

// The text wraps in the width left between its margins: a heading in 300 px wraps at 292, and a
// box 16 px high then gives 16 + 16 + 4 = 36.
int ReportRowPainter::textHeight(const ReportItem &text, int width) const
{
    const QMargins margins = textMargins(text);
    const QString &shown = reportItemText(text);
    // Integer metrics and a 2 000-px box, as a wrapping label measures
    // itself: headings and notes stand where they stood as labels.
    const QRect box =
        textFace(text).metrics.boundingRect(0, 0, width - margins.left() - margins.right(), 2000,
                                            Qt::AlignLeft | Qt::TextWordWrap | Qt::TextExpandTabs, shown);
    return box.height() + margins.top() + margins.bottom();
}

// The height the text has if it stays on one line, taken from the font alone without laying the
// text out.
int ReportRowPainter::textLineHeight(const ReportItem &text) const
{
    const QMargins margins = textMargins(text);
    return textFace(text).metrics.height() + margins.top() + margins.bottom();
}

void ReportRowPainter::paintText(QPainter &painter, const QRect &rect, const ReportItem &text,
                                 Qt::LayoutDirection direction) const
{
    const QString &shown = reportItemText(text);
    if (shown.isEmpty())
        return;
    // At the interface's start edge whatever the text's own direction, which
    // sets only the order of its letters.
    const int flags = int(QStyle::visualAlignment(direction, Qt::AlignLeft | Qt::AlignVCenter)) |
                      Qt::TextWordWrap | Qt::TextExpandTabs |
                      (shown.isRightToLeft() ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
    painter.setLayoutDirection(direction);
    painter.setFont(textFace(text).font);
    painter.setPen(kit::rgba(text.kind == ReportItem::Kind::Section ? kit::palette::officeText
                                                                    : kit::palette::officeSecondary));
    // The rect is expected with the margins still in it, as textHeight() counts them, and they are
    // taken off here.
    painter.drawText(rect.marginsRemoved(textMargins(text)), flags, shown);
}

// The line height is rounded up to whole pixels, so a font 16.4 px high gets 17 and loses nothing
// at its edge.
ReportRowPainter::Face ReportRowPainter::makeFace(const QFont &base, qreal px, int weight)
{
    const QFont font = kit::font(px, weight).resolve(base);
    const QFontMetricsF metrics(font);
    return {font, metrics, int(std::ceil(metrics.height())), std::make_shared<kit::RoughTextWidth>(font)};
}

// Gives the width and height of a text that is not wrapped, from the cache when the row's texts
// last.
ReportRowPainter::Unwrapped ReportRowPainter::unwrapped(const Face &face, const QString &text) const
{
    const auto measure = [&face, &text]() -> Unwrapped {
        // Characters the face draws itself stand in its own line. Any other
        // text is laid out as it is drawn: a fallback font's line may stand
        // taller (an Arabic line half again as tall as the interface
        // font's), and a box of the face's line would cut the letters' dots
        // under it.
        if (face.rough->of(text))
            return {face.metrics.horizontalAdvance(text), face.line};
        // The box is so large that nothing needs to wrap, but a line break within the text still
        // starts a new line and adds to the height.
        const QRectF laid = face.metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), 0, text);
        // Never lower than the face's own line: with a line of 17, a text laid out 25.5 px high
        // gives 26, and one of 12 gives 17.
        return {laid.width(), std::max(face.line, int(std::ceil(laid.height())))};
    };
    // The rows' texts live as long as the panel that owns this painter, so
    // where a text's characters are names it; a row made as needed goes
    // soon, and another text may come to stand where its texts stood.
    if (!m_lasting)
        return measure();
    // The key is the address of the face and of the characters, not the characters themselves, so
    // a lookup need not hash the text. The same text in two faces has two entries, as its width
    // differs between them.
    const std::pair<const void *, const void *> key(&face, text.constData());
    const auto known = m_unwrapped.constFind(key);
    if (known != m_unwrapped.cend())
        return *known;
    const Unwrapped measured = measure();
    m_unwrapped.insert(key, measured);
    return measured;
}

// Goes from the cheapest answer to the dearest: a rough width, then the exact unwrapped one, then
// a real wrapped layout.
int ReportRowPainter::textHeight(const Face &face, const QString &text, int width) const
{
    // An empty text still holds its line. A text that plainly fits is not
    // shaped: a year's rows hold tens of thousands of texts.
    if (face.rough->fits(text, width))
        return face.line;
    // A text 90 px wide in a column of 120 ends here, with the height of its unwrapped layout,
    // which may be more than the face's line.
    if (const Unwrapped one = unwrapped(face, text); one.width <= width)
        return one.height;
    // An indent can use up the whole column, so the width is held to at least 1 px, as paint()
    // does for its label.
    return std::max(
        face.line,
        int(std::ceil(face.metrics.boundingRect(QRectF(0, 0, std::max(1, width), 1e6), Qt::TextWordWrap, text)
                          .height())));
}

// For texts that are drawn without wrapping. If the face has all the characters, its line is the
// answer and nothing is measured.
int ReportRowPainter::unwrappedHeight(const Face &face, const QString &text) const
{
    return face.rough->of(text) ? face.line : unwrapped(face, text).height;
}

// Splits what is left after the insets, the gap and the chevron 3 to 2 between label and value.
// The value takes the remainder of the division: 301 px give 180 and 121. The value thus ends just
// where the chevron begins, or at the end inset without one. A row too narrow for its insets gets
// two columns of width 0.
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

// A fifth of the width inside the insets, kept between 72 and 160: 500 px give 100, 300 give 72
// instead of 60, and 1000 give 160 instead of 200.
int ReportRowPainter::barValueWidth(int width)
{
    return std::clamp((width - 2 * kInsetX) / 5, 72, 160);
}

// Label, bar and value stand side by side, so the tallest of them sets the height.
int ReportRowPainter::barHeight(const ReportItem &row, int width) const
{
    const ReportLine &line = lineOf(row);
    const int label = textHeight(m_label, line.label, kBarLabel);
    // The bar's lane is at least one label line high, because paintBar() centres the bar on the
    // label's first line. The sub text below it stays unwrapped.
    const int bar =
        std::max(kBarHeight, m_label.line) + (line.sub ? kSubGap + unwrappedHeight(m_sub, *line.sub) : 0);
    const int value = textHeight(m_strongValue, line.value, barValueWidth(width));
    return 2 * kInsetY + std::max({label, bar, value});
}

// The heavier face needs both a ledger row and a colour of its own. In other rows a colour alone
// changes the ink in paint() but not the face.
const ReportRowPainter::Face &ReportRowPainter::subFace(const ReportItem &row) const
{
    return row.ledger && row.subColour ? m_markedSub : m_sub;
}

// Being expandable comes before the ledger's own weight. A strong line outside a ledger gets a
// bold label but keeps the usual value face.
const ReportRowPainter::Face &ReportRowPainter::valueFace(const ReportItem &row) const
{
    if (row.expandable)
        return m_strongValue;
    return row.ledger && lineOf(row).strong ? m_ledgerValue : m_value;
}

// Shrinks the font in proportion until the text fits: at 11 px, a text 110 px wide in a column of
// 80 gets 11 * 80 / 110 = 8 px. Rounding goes down so that it does not end up too wide, and below
// 6 px the font shrinks no further.
QFont ReportRowPainter::valueSubFont(const QString &text, int width) const
{
    QFont font = m_valueSub.font;
    const qreal natural = unwrapped(m_valueSub, text).width;
    if (natural > width && natural > 0)
        font.setPixelSize(std::max(6, int(std::floor(font.pixelSize() * width / natural))));
    return font;
}

int ReportRowPainter::height(const ReportItem &row, int width, bool lasting) const
{
    // Has to be set before anything is measured, since the measuring methods read it instead of
    // taking it as a parameter.
    m_lasting = lasting;
    if (row.bar)
        return barHeight(row, width);
    const ReportLine &line = lineOf(row);
    // The same condition as in paint(): if the two differed, the text would wrap at another width
    // than the one its height was counted for.
    const Columns c = columns(width, bool(row.onTap) || row.expandable);
    const int indent = line.indent * kIndentStep;
    const bool bold = line.strong || row.expandable;
    int left = textHeight(bold ? m_strongLabel : m_label, line.label, c.labelWidth - indent);
    if (line.sub)
        left += kSubGap + textHeight(subFace(row), *line.sub, c.labelWidth - indent);
    int right = textHeight(valueFace(row), line.value, c.valueWidth);
    // The text under the value counts in ledger rows alone, as paint() draws it only there. Its
    // full-size height is taken even when it is drawn smaller.
    if (row.ledger && line.valueSub)
        right += kSubGap + unwrappedHeight(m_valueSub, *line.valueSub);
    return 2 * kInsetY + std::max(left, right);
}

void ReportRowPainter::paintBar(QPainter &painter, const QRect &rect, const ReportItem &row, bool rtl) const
{
    const ReportLine &line = lineOf(row);
    // Takes x from the row's start edge, but y as it stands. QRect::right() is the last pixel
    // inside, hence the + 1: in a row from 0 to 399, x 10 and width 100 start at 10 left to right
    // and at 290 right to left, 10 px from the edge either way.
    const auto place = [&](int x, int y, int w, int h) {
        return QRect(rtl ? rect.right() + 1 - x - w : rect.left() + x, y, w, h);
    };
    const int startFlag = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    const int endFlag = Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight);
    const int top = rect.top() + kInsetY;
    // One width for the values of every bar row of a panel, so that the
    // bars line up and compare by length alone.
    const int valueWidth = barValueWidth(rect.width());
    const int valueX = rect.width() - kInsetX - valueWidth;
    const int barX = kInsetX + kBarLabel + kGap;
    // In a row too narrow for label, bar and value the track shrinks to nothing instead of getting
    // a negative width.
    const int barWidth = std::max(0, valueX - kGap - barX);
    const int lane = std::max(kBarHeight, m_label.line);

    painter.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    painter.setFont(m_label.font);
    painter.setPen(kit::rgba(kit::palette::officeText));
    painter.drawText(place(kInsetX, top, kBarLabel, textHeight(m_label, line.label, kBarLabel)),
                     startFlag | Qt::TextWordWrap, line.label);

    // The track, then the share of it from the start edge (the right one
    // right to left).
    const int barY = top + (lane - kBarHeight) / 2;
    // Keeps the antialiasing, the brush and the missing pen from reaching the texts drawn after
    // the bar.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kit::rgba(kit::palette::officeOutline));
    const qreal radius = kBarHeight / 2.0;
    painter.drawRoundedRect(place(barX, barY, barWidth, kBarHeight), radius, radius);
    // A share of 0.333 on a track of 200 px fills 67. Less than half a pixel draws no fill at all.
    // The share is not clamped, so it has to lie between 0 and 1 for the fill to stay on its
    // track.
    const int filled = int(std::lround(barWidth * row.bar.value_or(0)));
    if (filled > 0) {
        painter.setBrush(kit::rgba(kit::palette::accent));
        painter.drawRoundedRect(place(barX, barY, filled, kBarHeight), radius, radius);
    }
    painter.restore();
    if (line.sub) {
        painter.setFont(m_sub.font);
        painter.setPen(kit::rgba(kit::palette::officeSecondary));
        painter.drawText(place(barX, top + lane + kSubGap, barWidth, unwrappedHeight(m_sub, *line.sub)),
                         startFlag, *line.sub);
    }
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.setFont(m_strongValue.font);
    painter.setPen(kit::rgba(kit::palette::officeText));
    painter.drawText(place(valueX, top, valueWidth, textHeight(m_strongValue, line.value, valueWidth)),
                     endFlag | Qt::TextWordWrap, line.value);
}

// Draws the row from the top of the rect, which should be as high as height() gives for the same
// row and width. `ink` is the strength of the press tint, 0 for none, and `open` matters for
// expandable rows alone.
void ReportRowPainter::paint(QPainter &painter, const QRect &rect, const ReportItem &row,
                             Qt::LayoutDirection direction, qreal ink, bool open, bool lasting) const
{
    m_lasting = lasting;
    if (ink > 0) {
        QColor tint = kit::pressOverlay().first;
        // The overlay's own alpha is scaled, so a half ink gives half the usual tint. It is
        // painted first to lie under the texts.
        tint.setAlphaF(tint.alphaF() * float(ink));
        painter.fillRect(rect, tint);
    }
    const bool rtl = direction == Qt::RightToLeft;
    // Bar rows have a layout of their own and leave here, so they get no chevron even when they
    // can be tapped.
    if (row.bar) {
        paintBar(painter, rect, row, rtl);
        return;
    }
    const ReportLine &line = lineOf(row);
    const bool marked = bool(row.onTap) || row.expandable;
    const Columns c = columns(rect.width(), marked);
    const int indent = line.indent * kIndentStep;
    const Face &labelFace = line.strong || row.expandable ? m_strongLabel : m_label;
    const Face &valueFont = valueFace(row);
    // Places from the row's start edge, mirrored right to left.
    const auto place = [&](int x, int y, int w, int h) {
        return QRect(rtl ? rect.right() + 1 - x - w : rect.left() + x, y, w, h);
    };
    // Absolute: the painter's direction would flip them back.
    const int startFlag = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    const int endFlag = Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight);
    const int top = rect.top() + kInsetY;
    const int labelX = c.labelX + indent;
    // Only the width is reduced by the indent, from the start side, so labels at every depth end
    // at the same edge and the value column does not move.
    const int labelWidth = std::max(1, c.labelWidth - indent);

    painter.setLayoutDirection(direction);
    // Measured before drawing because the sub text starts below the label, however many lines that
    // one takes.
    const int labelHeight = textHeight(labelFace, line.label, labelWidth);
    painter.setFont(labelFace.font);
    painter.setPen(kit::rgba(kit::palette::officeText));
    painter.drawText(place(labelX, top, labelWidth, labelHeight), startFlag | Qt::TextWordWrap, line.label);
    if (line.sub) {
        const int y = top + labelHeight + kSubGap;
        const Face &sub = subFace(row);
        painter.setFont(sub.font);
        painter.setPen(kit::rgba(row.subColour.value_or(kit::palette::officeSecondary)));
        painter.drawText(place(labelX, y, labelWidth, textHeight(sub, *line.sub, labelWidth)),
                         startFlag | Qt::TextWordWrap, *line.sub);
    }
    // Figures read left to right in every language: "1 200" never "200 1".
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.setFont(valueFont.font);
    painter.setPen(kit::rgba(line.colour.value_or(kit::palette::officeText)));
    const int valueHeight = textHeight(valueFont, line.value, c.valueWidth);
    painter.drawText(place(c.valueX, top, c.valueWidth, valueHeight), endFlag | Qt::TextWordWrap, line.value);
    if (row.ledger && line.valueSub) {
        // The value's sub text is fitted by a smaller font rather than wrapped, so it stays on the
        // one line that height() reserved.
        painter.setFont(valueSubFont(*line.valueSub, c.valueWidth));
        painter.setPen(kit::rgba(kit::palette::officeSecondary));
        painter.drawText(place(c.valueX, top + valueHeight + kSubGap, c.valueWidth,
                               unwrappedHeight(m_valueSub, *line.valueSub)),
                         endFlag | Qt::TextSingleLine, *line.valueSub);
    }
    if (marked) {
        painter.setFont(m_icon);
        painter.setPen(kit::rgba(kit::palette::officeSecondary));
        // As high as the whole row, so the mark is centred on it and not on the first line.
        const QRect chevron = place(rect.width() - kInsetX - kChevron, rect.top(), kChevron, rect.height());
        // The chevron points towards the row's end edge, which is the left one right to left.
        // Expandable rows replace it with a mark for their open or closed state, the same in both
        // directions.
        QChar mark = rtl ? kit::icon::chevronLeft : kit::icon::chevronRight;
        if (row.expandable)
            mark = open ? kit::icon::expandLess : kit::icon::expandMore;
        painter.drawText(chevron, Qt::AlignCenter, QString(mark));
    }
}

} // namespace velk::office
