/*
 * Measures a table row at a given width and paints it from its data, without widgets. The width
 * left beside the badge and action is shared among the cells by spans(), and cellFace() picks the
 * font for each cell. The measuring helpers then turn text and width into boxes. height() gives
 * the room a row needs, texts() places its texts and paint() draws backgrounds, texts and routes
 * in that order. These methods build on the same helpers, so a change to a measure or a gap has to
 * reach both the measuring and the drawing side.
 */
#include "kit/office/office_table_row_painter.h"

#include "kit/clamped_lines.h"
#include "kit/fonts.h"
#include "kit/office/office_route_text.h"
#include "kit/rough_text_width.h"
#include "kit/theme.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QLayoutItem>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace velk::kit {

namespace {

// A cell's share of the row: no width of its own, stretched by its weight;
// or a fixed width.
class CellShare : public QLayoutItem
{
public:
    explicit CellShare(int fixed)
        : m_fixed(fixed)
    {}
    QSize sizeHint() const override { return {m_fixed, 0}; }
    QSize minimumSize() const override { return {m_fixed, 0}; }
    // A fixed width is also the upper limit, so the cell cannot grow; 0 means no limit.
    QSize maximumSize() const override { return {m_fixed ? m_fixed : QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX}; }
    Qt::Orientations expandingDirections() const override { return {}; }
    // Nothing is moved here. The rectangle is kept for spans() to read back once the layout has
    // shared out the width.
    void setGeometry(const QRect &rect) override { m_rect = rect; }
    QRect geometry() const override { return m_rect; }
    // A box layout passes over empty items, which would leave a cell without a slot.
    bool isEmpty() const override { return false; }

private:
    int m_fixed;
    QRect m_rect;
};

} // namespace

// A font of one size and weight with the measures taken from it, made once and reused across rows.
// The height of several lines is built from two numbers: lineHeight for the first and lineStep for
// each one after it. If one line measures 17 and two measure 33, the step is 16.
struct OfficeTableRowPainter::Face
{
    // Members are initialised in the order they are declared below, so font must stay ahead of the
    // metrics, and lineHeight ahead of lineStep. Resolving against the base fills in what the
    // kit's font leaves unset.
    Face(int px, int weight, const QFont &base)
        : px(px)
        , weight(weight)
        , font(kit::font(px, weight).resolve(base))
        , metrics(font)
        , exact(font)
        , lineHeight(
              metrics.boundingRect(QRect(0, 0, 10000, 2000), Qt::TextWordWrap, QStringLiteral("x")).height())
        , lineStep(metrics.boundingRect(QRect(0, 0, 10000, 2000), Qt::TextWordWrap, QStringLiteral("x\nx"))
                       .height() -
                   lineHeight)
        , rough(font)
    {}

    // The text's width from its characters' own advances; none when a
    // character is not one the font draws itself.
    std::optional<qreal> roughWidth(QStringView text) { return rough.of(text); }

    // The height of a text drawn on one line. A text in a script the font
    // lacks (Arabic) is drawn in a fallback font whose line stands taller:
    // a box of the font's own line would cut off what stands under the
    // baseline, the letters' dots among it.
    int oneLineHeight(const QString &text)
    {
        // A known rough width means the font draws every character itself, so its own line is tall
        // enough.
        if (rough.of(text))
            return lineHeight;
        return std::max(lineHeight,
                        metrics.boundingRect(QRect(0, 0, 10000, 2000), Qt::TextSingleLine, text).height());
    }

    int px;
    int weight;
    QFont font;
    QFontMetrics metrics;
    QFontMetricsF exact;
    int lineHeight;
    int lineStep; // what each further line adds
    RoughTextWidth rough;
};

OfficeTableRowPainter::OfficeTableRowPainter(const QFont &base)
    : m_base(base)
{}

OfficeTableRowPainter::~OfficeTableRowPainter() = default;

// Looks for a face with this size and weight and adds it when there is none. The faces are held by
// pointer, so a reference stays good when the list grows; callers depend on that, as they keep a
// cell's face while asking for the sub line's.
OfficeTableRowPainter::Face &OfficeTableRowPainter::face(int px, int weight)
{
    for (const auto &f : m_faces) {
        if (f->px == px && f->weight == weight)
            return *f;
    }
    m_faces.push_back(std::make_unique<Face>(px, weight, m_base));
    return *m_faces.back();
}

OfficeTableRowPainter::Face &OfficeTableRowPainter::cellFace(const OfficeTableRow &row, qsizetype cell,
                                                             int width)
{
    // A weight set for the cell wins over the strong row's 600 for the first cell.
    const int weight = row.options.weights.value(int(cell), cell == 0 && row.options.strong ? 600 : 400);
    if (cell == 0 || !row.options.fitCells)
        return face(13, weight);
    constexpr int kSmallest = 8;
    const QString &text = row.cells[cell].text;
    // Tries 13 down to 9 px and takes the first size at which the text fits. Size 8 is returned
    // without a test, so a very long text can still be wider than its cell.
    for (int px = 13; px > kSmallest; --px) {
        Face &f = face(px, weight);
        if (f.exact.horizontalAdvance(text) <= width)
            return f;
    }
    return face(kSmallest, weight);
}

int OfficeTableRowPainter::textHeight(Face &f, const QString &text, int width)
{
    // Shaped text is never wider than its characters' advances by more than
    // kerning adds, which the margin here covers many times over.
    // An empty text takes no height, as an empty label asks for none.
    if (text.isEmpty())
        return 0;
    // Lines broken by hand (a guest's phone over their figures) are each
    // as tall as one line when each fits; an empty one is laid out, as a
    // layout may give it another height.
    int lines = 0;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const std::optional<qreal> rough = line.isEmpty() ? std::nullopt : f.roughWidth(line);
        // The margin is 3 % and 2 px: a line of rough width 100 needs 105 to count as fitting. As
        // soon as one line fails, or its width is unknown, the whole text is laid out and
        // measured, not that line alone.
        if (!rough || *rough * 1.03 + 2 > width)
            return f.metrics.boundingRect(QRect(0, 0, std::max(0, width), 2000), Qt::TextWordWrap, text)
                .height();
        ++lines;
    }
    // Three fitting lines take lineHeight plus two steps.
    return f.lineHeight + (lines - 1) * f.lineStep;
}

QString OfficeTableRowPainter::cellText(Face &f, const OfficeCell &cell, int width)
{
    if (cell.maxLines <= 0 || cell.text.isEmpty())
        return cell.text;
    // What plainly fits on one line needs no laying out.
    if (!cell.text.contains(u'\n')) {
        const std::optional<qreal> rough = f.roughWidth(cell.text);
        // The same margin as in textHeight(), so a text that passes here is also measured there as
        // a single line.
        if (rough && *rough * 1.03 + 2 <= width)
            return cell.text;
    }
    // The clamped lines are joined by line breaks, so textHeight() and the painter treat the cuts
    // like breaks made by hand.
    return clampedLines(cell.text, f.font, width, cell.maxLines).join(u'\n');
}

// Gives each cell's left edge and width for a left-to-right row; callers mirror them for the other
// direction. The last result is kept, as neighbouring rows tend to share their columns. The
// returned reference points into that cache, so a call with another width or other columns
// overwrites what it shows.
const std::vector<OfficeTableRowPainter::Span> &OfficeTableRowPainter::spans(const QList<OfficeCell> &cells,
                                                                             int width)
{
    // The cache depends on the width, the number of cells and their weights and fixed widths. The
    // texts play no part in it, because they have no influence on the shares.
    bool same = width == m_spanWidth && size_t(cells.size()) == m_spanWeights.size();
    for (qsizetype i = 0; same && i < cells.size(); ++i)
        same = m_spanWeights[size_t(i)] == std::pair(cells[i].weight, cells[i].fixedWidth);
    if (same)
        return m_spans;
    m_spanWidth = width;
    m_spanWeights.clear();
    // The box layout the table's header uses shares the width out, so the
    // cells stand under their header's to the pixel.
    QHBoxLayout row;
    row.setContentsMargins(kInset, kInset, kInset, kInset);
    row.setSpacing(0);
    for (const OfficeCell &cell : cells) {
        m_spanWeights.emplace_back(cell.weight, cell.fixedWidth);
        // The layout takes ownership of the item and deletes it when it goes out of scope.
        row.addItem(new CellShare(cell.fixedWidth));
        // Fixed cells do not stretch; the others split what is left. With an inset of 16, a width
        // of 332 leaves 300, which weights 2 and 1 divide into 200 and 100.
        row.setStretch(row.count() - 1, cell.fixedWidth ? 0 : std::max(1, cell.weight));
    }
    // The height has to leave room inside the margins, but its value does not matter, since x and
    // width are what is read back.
    row.setGeometry(QRect(0, 0, width, 4 * kInset));
    m_spans.clear();
    for (int i = 0; i < row.count(); ++i) {
        const QRect slot = row.itemAt(i)->geometry();
        m_spans.push_back({slot.x(), slot.width()});
    }
    return m_spans;
}

// The badge's outer size, padding included. Without a badge it is an empty size, which callers
// test with isEmpty() before they reserve or draw anything.
QSize OfficeTableRowPainter::badgeSize(const OfficeTableRow &row)
{
    if (!row.options.badge)
        return {};
    Face &f = face(12, 600);
    return {int(std::ceil(f.exact.horizontalAdvance(row.options.badge->text))) + 2 * kBadgePadX,
            f.lineHeight + 2 * kBadgePadY};
}

QSize OfficeTableRowPainter::actionSize(const OfficeTableRow &row)
{
    if (!row.options.action)
        return {};
    Face &f = face(14, 600);
    // Rounded up, because cutting off the fraction could make the box narrower than its text.
    const int text = int(std::ceil(f.exact.horizontalAdvance(row.options.action->text)));
    return {2 * kActionPadX + text + kActionGap + kActionIcon, std::max(kActionHeight, f.lineHeight)};
}

// A mark without a text is a bare icon square. With a text it is a tag: padding, icon, a gap of 4
// and the text, as tall as the taller of the two plus padding. texts() repeats the gap of 4 when
// it splits the tag, so the two must change together.
QSize OfficeTableRowPainter::markSize(const OfficeCellMark &mark)
{
    if (mark.text.isEmpty())
        return {kMarkIcon, kMarkIcon};
    Face &f = face(11, 600);
    return {2 * kTagPadX + kTagIcon + 4 + int(std::ceil(f.exact.horizontalAdvance(mark.text))),
            std::max(kTagIcon, f.lineHeight) + 2 * kTagPadY};
}

// Decides whether the marks follow the first cell's text on its line or go below it. The result
// holds the offset of the first mark within the cell and the height of text and marks together,
// which height() and the sub line build on.
OfficeTableRowPainter::MarksPlace OfficeTableRowPainter::marksPlace(const OfficeTableRow &row, Face &f,
                                                                    int width)
{
    const QString &text = row.cells.isEmpty() ? QString() : row.cells[0].text;
    const int textH = textHeight(f, text, width);
    if (row.options.marks.isEmpty())
        return {0, 0, textH};
    int marksWidth = 0;
    int marksHeight = 0;
    for (const OfficeCellMark &mark : row.options.marks) {
        const QSize size = markSize(mark);
        // The gap goes between marks, so the first one adds none.
        marksWidth += (marksWidth ? kMarkGap : 0) + size.width();
        marksHeight = std::max(marksHeight, size.height());
    }
    // Widened by the margin textHeight() uses: an advance of 100 becomes 103 plus 2, and the marks
    // start a gap after 105.
    const int textWidth = text.isEmpty() ? 0 : int(std::ceil(f.exact.horizontalAdvance(text) * 1.03)) + 2;
    // The marks join the text when it has no line break, is one line tall and leaves room for the
    // gap and the marks' whole width.
    if (!text.contains(u'\n') && textH <= f.lineHeight && textWidth + kMarkGap + marksWidth <= width) {
        const int x = text.isEmpty() ? 0 : textWidth + kMarkGap;
        // Lower marks are centred on the text line. Taller ones start at the top, and the cell
        // grows to their height.
        return {x, std::max(0, (f.lineHeight - marksHeight) / 2), std::max(textH, marksHeight)};
    }
    // An empty text takes neither height nor gap, so the marks then start at the top of the cell.
    const int y = textH ? textH + kSubGap : 0;
    return {0, y, y + marksHeight};
}

// Places the marks in the coordinates of rect, in the order of the options. texts() and paint()
// pair the rectangles with the marks by index, so none may be skipped here.
QList<QRect> OfficeTableRowPainter::markRects(const OfficeTableRow &row, const QRect &rect,
                                              Qt::LayoutDirection direction)
{
    QList<QRect> out;
    if (row.options.marks.isEmpty() || row.cells.isEmpty())
        return out;
    const std::vector<Span> &cells = spans(row.cells, rect.width() - endReserve(row));
    const Span span = cells[0];
    Face &f = cellFace(row, 0, span.width);
    const MarksPlace place = marksPlace(row, f, span.width);
    int along = place.x;
    for (const OfficeCellMark &mark : row.options.marks) {
        const QSize size = markSize(mark);
        // Mirrored over the whole row: in a width of 300, a 20 px mark at offset 16 starts at 264
        // and ends 16 before the right edge.
        const int x =
            direction == Qt::RightToLeft ? rect.width() - span.x - along - size.width() : span.x + along;
        out.append(QRect(QPoint(rect.left() + x, rect.top() + kInset + place.y), size));
        along += size.width() + kMarkGap;
    }
    return out;
}

// The width taken from the cells for the badge and the action, each with a gap before it.
// height(), texts(), markRects() and paint() all subtract it before asking for spans; a caller
// that left it out would measure columns other than those drawn.
int OfficeTableRowPainter::endReserve(const OfficeTableRow &row)
{
    const QSize badge = badgeSize(row);
    const QSize action = actionSize(row);
    return (badge.isEmpty() ? 0 : badge.width() + kBadgeGap) +
           (action.isEmpty() ? 0 : action.width() + kBadgeGap);
}

QRect OfficeTableRowPainter::actionRect(const OfficeTableRow &row, const QRect &rect,
                                        Qt::LayoutDirection direction)
{
    const QSize size = actionSize(row);
    if (size.isEmpty())
        return {};
    // The action's padding stands in for the row's inset at the end.
    const int end = kInset - kActionPadX;
    const int x = direction == Qt::RightToLeft ? end : rect.width() - end - size.width();
    return {QPoint(rect.left() + x, rect.top() + (rect.height() - size.height()) / 2), size};
}

QRect OfficeTableRowPainter::badgeRect(const OfficeTableRow &row, const QRect &rect,
                                       Qt::LayoutDirection direction)
{
    const QSize size = badgeSize(row);
    if (size.isEmpty())
        return {};
    const QSize action = actionSize(row);
    // With an action, the badge stands one gap inside it. The action reaches inwards by its width
    // plus the inset less its padding, hence the subtraction. Without one, the badge ends at the
    // inset.
    const int end = kInset + (action.isEmpty() ? 0 : action.width() - kActionPadX + kBadgeGap);
    const int x = direction == Qt::RightToLeft ? end : rect.width() - end - size.width();
    return {QPoint(rect.left() + x, rect.top() + (rect.height() - size.height()) / 2), size};
}

int OfficeTableRowPainter::height(const OfficeTableRow &row, int width)
{
    // The badge and the action keep their width at the row's end; the cells
    // share the rest.
    const std::vector<Span> &cells = spans(row.cells, width - endReserve(row));
    // The cells may be lower than the badge or the action, so the row starts from the taller of
    // these two.
    int tallest = std::max(badgeSize(row).height(), actionSize(row).height());
    for (qsizetype i = 0; i < row.cells.size(); ++i) {
        const int cellWidth = cells[size_t(i)].width;
        const OfficeCell &cell = row.cells[i];
        Face &f = cellFace(row, i, cellWidth);
        // The order settles what a cell shows when several apply: stars before a route, a route
        // before text. Among texts, fitted cells take one line, the first cell counts its marks,
        // and the rest wrap within their width.
        int h = cell.stars   ? kStarPx
                : cell.route ? OfficeRouteText::height(face(kRoutePx, f.weight).font, cell.route->from,
                                                       cell.route->to, cellWidth)
                : i > 0 && row.options.fitCells ? (cell.text.isEmpty() ? 0 : f.oneLineHeight(cell.text))
                : i == 0                        ? marksPlace(row, f, cellWidth).height
                                                : textHeight(f, cellText(f, cell, cellWidth), cellWidth);
        // One line at most goes under a cell: when the row's sub line stands here, an entry in
        // cellSubs for the same cell is passed over.
        if (i == row.options.subCell && row.options.sub)
            h += kSubGap + textHeight(face(12, 400), *row.options.sub, cellWidth);
        else if (const auto under = row.options.cellSubs.constFind(int(i));
                 under != row.options.cellSubs.cend())
            h += kSubGap + textHeight(face(12, 400), *under, cellWidth);
        tallest = std::max(tallest, h);
    }
    return 2 * kInset + tallest;
}

// Turns a row into text boxes, each with its font, colour and flags, in the coordinates of rect.
// Icons and stars come out as texts too, being glyphs. Routes are left out, since paint() draws
// them itself.
QList<OfficeTableRowPainter::Text> OfficeTableRowPainter::texts(const OfficeTableRow &row, const QRect &rect,
                                                                Qt::LayoutDirection direction)
{
    const QRect badge = badgeRect(row, rect, direction);
    const std::vector<Span> &cells = spans(row.cells, rect.width() - endReserve(row));
    // Right to left the cells' spans, mirrored over the whole width, stand
    // clear of the badge at the left as they do at the right.
    QList<Text> out;
    for (qsizetype i = 0; i < row.cells.size(); ++i) {
        const OfficeCell &cell = row.cells[i];
        const Span span = cells[size_t(i)];
        // In a width of 300, a cell at 16 that is 100 wide moves to 184 right to left.
        const int x = direction == Qt::RightToLeft ? rect.width() - span.x - span.width : span.x;
        const int top = rect.top() + kInset;
        Face &f = cellFace(row, i, span.width);
        const bool oneLine = i > 0 && row.options.fitCells;
        const QRgb colour = row.options.colors.value(int(i), palette::officeText);
        if (cell.stars) {
            // Filled from the reading start: the first stars, right to left,
            // stand at the right.
            const int filled = std::clamp(*cell.stars, 0, 5);
            for (int place = 0; place < 5; ++place) {
                const int offset = place * kStarPx;
                const int left =
                    direction == Qt::RightToLeft ? x + span.width - offset - kStarPx : x + offset;
                out.append({QRect(rect.left() + left, top, kStarPx, kStarPx),
                            QString(place < filled ? QChar(0x2605) : QChar(0x2606)),
                            face(kStarPx - 2, 400).font,
                            place < filled ? palette::accent : palette::officeSecondary, Qt::AlignCenter});
            }
            // The stars replace the cell's text, so nothing more is added for this cell.
            continue;
        }
        if (i == row.options.subCell && row.options.sub) {
            // A route is painted apart; its sub line stands under it all the same.
            const int h = cell.route ? OfficeRouteText::height(face(kRoutePx, f.weight).font,
                                                               cell.route->from, cell.route->to, span.width)
                          : i == 0   ? marksPlace(row, f, span.width).height
                                     : textHeight(f, cellText(f, cell, span.width), span.width);
            if (!cell.route)
                out.append({QRect(rect.left() + x, top, span.width,
                                  textHeight(f, cellText(f, cell, span.width), span.width)),
                            cellText(f, cell, span.width), f.font, colour,
                            officeCellTextFlags(Qt::AlignLeading | Qt::AlignTop, direction, cell.text)});
            Face &subFace = face(12, 400);
            const QString &sub = *row.options.sub;
            out.append(
                {QRect(rect.left() + x, top + h + kSubGap, span.width, textHeight(subFace, sub, span.width)),
                 sub, subFace.font, row.options.subColour.value_or(palette::officeSecondary),
                 officeCellTextFlags(Qt::AlignLeft | Qt::AlignVCenter, direction, sub)});
        } else if (!cell.route) {
            const QString text = oneLine ? cell.text : cellText(f, cell, span.width);
            const int h = oneLine ? f.oneLineHeight(text) : textHeight(f, text, span.width);
            // The direction comes from the full text, not the shortened one, so clamping cannot
            // move a text to the other side.
            int flags = officeCellTextFlags(cell.alignment | Qt::AlignTop, direction, cell.text);
            // A fitted cell must not break even when its text is too wide at the smallest size, so
            // wrapping gives way to a single line.
            if (oneLine)
                flags = (flags & ~Qt::TextWordWrap) | Qt::TextSingleLine;
            out.append({QRect(rect.left() + x, top, span.width, h), text, f.font, colour, flags});
            if (const auto under = row.options.cellSubs.constFind(int(i));
                under != row.options.cellSubs.cend()) {
                Face &subFace = face(12, 400);
                out.append({QRect(rect.left() + x, top + h + kSubGap, span.width,
                                  textHeight(subFace, *under, span.width)),
                            *under, subFace.font, palette::officeSecondary,
                            officeCellTextFlags(cell.alignment | Qt::AlignTop, direction, *under)});
            }
        }
    }
    // One rectangle for each mark, or none when the row has no cells; the loop below runs over the
    // rectangles for that reason.
    const QList<QRect> marks = markRects(row, rect, direction);
    for (qsizetype i = 0; i < marks.size(); ++i) {
        // A tag's icon leads its text in the reading direction.
        const OfficeCellMark &mark = row.options.marks[i];
        if (mark.text.isEmpty()) {
            out.append({marks[i], QString(mark.icon), iconFont(kMarkIcon), mark.colour, Qt::AlignCenter});
            continue;
        }
        const QRect inner = marks[i].adjusted(kTagPadX, 0, -kTagPadX, 0);
        const bool rtl = direction == Qt::RightToLeft;
        // QRect's right() is the last pixel inside, one less than left plus width. For a box from
        // 10 that is 50 wide it is 59, so a 14 px icon starts at 59 - 14 + 1 = 46.
        const QRect iconBox = rtl ? QRect(inner.right() - kTagIcon + 1, inner.top(), kTagIcon, inner.height())
                                  : QRect(inner.left(), inner.top(), kTagIcon, inner.height());
        const QRect textBox =
            rtl ? inner.adjusted(0, 0, -(kTagIcon + 4), 0) : inner.adjusted(kTagIcon + 4, 0, 0, 0);
        out.append({iconBox, QString(mark.icon), iconFont(kTagIcon), mark.colour, Qt::AlignCenter});
        out.append({textBox, mark.text, face(11, 600).font, mark.colour,
                    Qt::AlignCenter | Qt::TextSingleLine |
                        (mark.text.isRightToLeft() ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight)});
    }
    if (!badge.isEmpty()) {
        const OfficeRowBadge &tag = *row.options.badge;
        out.append({badge, tag.text, face(12, 600).font, tag.colour,
                    Qt::AlignCenter | Qt::TextSingleLine |
                        (tag.text.isRightToLeft() ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight)});
    }
    const QRect action = actionRect(row, rect, direction);
    if (!action.isEmpty()) {
        // The text before the icon in the reading direction.
        const OfficeRowAction &end = *row.options.action;
        const QRect inner = action.adjusted(kActionPadX, 0, -kActionPadX, 0);
        // Taking off the gap and the icon leaves the text width that actionSize() put in.
        const int textWidth = inner.width() - kActionGap - kActionIcon;
        const QRect textBox =
            direction == Qt::RightToLeft
                ? QRect(inner.right() - textWidth + 1, inner.top(), textWidth, inner.height())
                : QRect(inner.left(), inner.top(), textWidth, inner.height());
        // Set left to right whatever its script, while badges and tags follow the direction of
        // their own text.
        out.append({textBox, end.text, face(14, 600).font, palette::officeText,
                    Qt::AlignCenter | Qt::TextSingleLine | Qt::TextForceLeftToRight});
        const QRect iconBox =
            direction == Qt::RightToLeft
                ? QRect(inner.left(), inner.top(), kActionIcon, inner.height())
                : QRect(inner.right() - kActionIcon + 1, inner.top(), kActionIcon, inner.height());
        QFont glyphs = iconFont(kActionIcon);
        out.append({iconBox, QString(end.icon), glyphs, palette::officeSecondary, Qt::AlignCenter});
    }
    return out;
}

// Draws from back to front: press and highlight, the row's mark, the badge and tag backgrounds,
// then texts and routes. A fill moved behind the texts would cover them.
void OfficeTableRowPainter::paint(QPainter &painter, const QRect &rect, const OfficeTableRow &row,
                                  Qt::LayoutDirection direction, bool pressed, bool actionPressed)
{
    // actionPressed matters only together with pressed: it narrows the overlay from the row to the
    // action.
    if (pressed)
        painter.fillRect(actionPressed ? actionRect(row, rect, direction) : rect, pressOverlay().first);
    if (row.options.highlighted)
        painter.fillRect(rect, atPercent(palette::accent, 12));
    if (row.options.mark) {
        painter.fillRect(rect, atPercent(*row.options.mark, 8));
        // The bar lies on the leading edge and takes nothing from the cells' width. The 1 makes up
        // for right() being the last pixel inside.
        const int x = direction == Qt::RightToLeft ? rect.right() + 1 - kMarkWidth : rect.left();
        painter.fillRect(QRect(x, rect.top(), kMarkWidth, rect.height()),
                         QColor::fromRgba(*row.options.mark));
    }
    const QRect badge = badgeRect(row, rect, direction);
    if (!badge.isEmpty()) {
        // Saving and restoring keeps the antialiasing, the empty pen and the brush from reaching
        // what is drawn next.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(atPercent(row.options.badge->colour, 15));
        painter.drawRoundedRect(badge, 6, 6);
        painter.restore();
    }
    const QList<QRect> marks = markRects(row, rect, direction);
    for (qsizetype i = 0; i < marks.size(); ++i) {
        // Bare icons have no background; their glyph is drawn with the texts.
        if (row.options.marks[i].text.isEmpty())
            continue;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(atPercent(row.options.marks[i].colour, 15));
        painter.drawRoundedRect(marks[i], 6, 6);
        painter.restore();
    }
    for (const Text &text : texts(row, rect, direction)) {
        // Font and pen are set afresh for each text and not put back afterwards, so a caller that
        // draws on must set its own.
        painter.setFont(text.font);
        painter.setPen(QColor::fromRgba(text.colour));
        painter.drawText(text.rect, text.flags, text.text);
    }
    // The same width as in texts(), so a route lines up with the text cells beside it.
    const std::vector<Span> &cells = spans(row.cells, rect.width() - endReserve(row));
    for (qsizetype i = 0; i < row.cells.size(); ++i) {
        const OfficeCell &cell = row.cells[i];
        if (!cell.route)
            continue;
        const Span span = cells[size_t(i)];
        const int x = direction == Qt::RightToLeft ? rect.width() - span.x - span.width : span.x;
        const Face &f = face(kRoutePx, i == 0 && row.options.strong ? 600 : 400);
        const QRect box(rect.left() + x, rect.top() + kInset, span.width,
                        OfficeRouteText::height(f.font, cell.route->from, cell.route->to, span.width));
        // A route takes its cell's colour by index, as a text would, and gets the direction to
        // arrange its two ends.
        OfficeRouteText::paint(painter, box, f.font, row.options.colors.value(int(i), palette::officeText),
                               cell.route->from, cell.route->to, direction);
    }
}

} // namespace velk::kit
