/*
 * Sets report blocks on pages and returns the finished PDF as bytes. Each block is measured into
 * elements, which are lists of pieces with positions relative to the element's top, and Pager then
 * gives every element a page before painting the first one. Positions are worked out as if the
 * page ran left to right; only Pager::paint mirrors them for the other direction. Measuring needs
 * the writer's resolution, so the order is fonts, writer, Layout, Pager, elements, run. Failures
 * to load the fonts or to start or extend the document are thrown as std::runtime_error.
 */
#include "office/reports/report_pdf.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

// Qt's resource initialiser must be called from the global namespace.
static void initReportFonts()
{
    // Has to run before the ":/assets/fonts" paths are opened in themeFamilies.
    Q_INIT_RESOURCE(report_fonts);
}

namespace velk::office {

namespace {

// Lengths in PDF points (the writer draws at 72 dots an inch).
constexpr qreal kMargin = 36;
constexpr qreal kTileGap = 6;
constexpr qreal kTilePad = 6;
constexpr qreal kIndentStep = 12;
constexpr qreal kColumnGap = 8;
constexpr qreal kLinePad = 4;
constexpr qreal kRule = 0.5;
constexpr qreal kHeaderGap = 8;
constexpr qreal kFooterGap = 8;

constexpr QRgb kText = 0xFF1C1C1E;
constexpr QRgb kGrey = 0xFF6E6E73;
constexpr QRgb kTile = 0xFFF2F2F5;
constexpr QRgb kRuleColour = 0xFFDDDDE1;

// The two PT Sans faces, loaded once for the run; a failed load leaves
// nothing behind, so the next document tries again.
QStringList themeFamilies()
{
    static QMutex mutex;
    static QString loaded;
    // Held through the loading as well, so two reports built at once do not both register the
    // fonts.
    QMutexLocker lock(&mutex);
    if (loaded.isEmpty()) {
        initReportFonts();
        QString family;
        for (const char *file : {":/assets/fonts/PTS55F.ttf", ":/assets/fonts/PTS75F.ttf"}) {
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
            const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
            if (families.isEmpty())
                throw std::runtime_error("the report fonts could not be loaded");
            // The second file's name replaces the first's: one family is kept, and Layout picks
            // the regular or bold face from it by weight.
            family = families.first();
        }
        loaded = family;
    }
    // Arabic and the letters PT Sans lacks come from the system's faces.
    return {loaded, QStringLiteral("Noto Sans Arabic"), QStringLiteral("DejaVu Sans")};
}

// What the page draws: a text, a tile's background or a rule.
struct Piece
{
    // Text is one line drawn from a point; WrappedText is broken into lines inside `rect`.
    // Layout::text chooses between them by width.
    enum class Kind { Text, WrappedText, Tile, Rule };
    Kind kind = Kind::Text;
    QRectF rect; // from the content's left edge and the element's top; a text's whole box
    QString text;
    int face = 0;
    QRgb colour = kText;
    bool alignEnd = false; // right in left-to-right pages
    bool figures = false;  // set left to right on every page, so "1 200" never reads "200 1"
};

// One unbreakable piece of the flow: a heading, a note, a line, a row of tiles.
struct Element
{
    // `above` is dropped when the element is moved to a new page. `below` only pushes the next
    // element down and is not counted when testing whether this one fits.
    qreal above = 0;
    qreal height = 0;
    qreal below = 0;
    QList<Piece> pieces;
};

// A font with the metrics measured for the PDF device, so that widths found while laying out match
// what is painted.
struct Face
{
    QFont font;
    QFontMetricsF metrics;
};

// Measures texts and decides where they wrap. One Layout serves one document: its metrics belong
// to the device it was made with, and its const methods fill a cache without a lock, so it must
// not be shared between threads.
class Layout
{
public:
    Layout(const QStringList &families, QPaintDevice *device)
    {
        // Faces are added in the order of kFaces, so a FaceId is an index into m_faces.
        for (const auto &[size, bold] : kFaces) {
            QFont font;
            font.setFamilies(families);
            font.setPointSizeF(size);
            font.setWeight(bold ? QFont::Bold : QFont::Normal);
            // Hinting would fit glyphs to the device's dots, which at 72 an inch are a whole point
            // wide.
            font.setHintingPreference(QFont::PreferNoHinting);
            m_faces.push_back({font, QFontMetricsF(font, device)});
        }
    }

    // The order must match kFaces entry by entry: Heading is 4, and entry 4 there is 12 points
    // bold. A new face goes into both at the same position.
    enum FaceId { Body, BodyBold, Small, Note, Heading, Stat, StatLabel, Title, TitleSmall, Subtitle };

    const Face &face(int id) const { return m_faces[size_t(id)]; }

    // A text in `width`: its piece and its height. Texts that fit stay one
    // line; longer ones wrap at words.
    Piece text(const QString &text, int faceId, QRgb colour, qreal x, qreal y, qreal width, bool alignEnd,
               qreal *height) const
    {
        const Face &f = face(faceId);
        Piece piece;
        piece.text = text;
        piece.face = faceId;
        piece.colour = colour;
        piece.alignEnd = alignEnd;
        const qreal advance = this->advance(faceId, text);
        if (advance <= width) {
            piece.kind = Piece::Kind::Text;
            // The box is exactly as wide as the text and is moved to the end itself: with x 100,
            // width 50 and an advance of 30 it starts at 120 and ends at 150. That is why paint
            // needs no alignment for single lines.
            piece.rect = QRectF(alignEnd ? x + width - advance : x, y, advance, f.metrics.height());
        } else {
            piece.kind = Piece::Kind::WrappedText;
            // The height of 1e6 stands for no limit, so only the width forces a break.
            const QRectF box = f.metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text);
            // Wrapped lines differ in length, so the box keeps the full width and paint aligns
            // each line within it. The height is at least one line.
            piece.rect = QRectF(x, y, width, std::max(box.height(), f.metrics.height()));
        }
        *height = piece.rect.height();
        return piece;
    }

private:
    // A text's width in a face, measured once per document: a long report
    // repeats its values, units and sub-lines on line after line, and each
    // measure shapes the text anew.
    qreal advance(int faceId, const QString &text) const
    {
        // One table a face, as the same text has another width in another size or weight.
        QHash<QString, qreal> &known = m_advances[size_t(faceId)];
        if (const auto found = known.constFind(text); found != known.cend())
            return *found;
        const qreal measured = face(faceId).metrics.horizontalAdvance(text);
        known.insert(text, measured);
        return measured;
    }

    // Size in points and whether bold, in the order of FaceId.
    static constexpr std::pair<qreal, bool> kFaces[] = {
        {10, false}, {10, true}, {8, false}, {9, false}, {12, true},
        {11, true},  {8, false}, {16, true}, {10, true}, {9, false},
    };
    std::vector<Face> m_faces;
    // Sized from kFaces, so an added face gets its own table. Mutable because text() is const.
    mutable std::array<QHash<QString, qreal>, std::size(kFaces)> m_advances;
};

Element headingElement(const Layout &layout, const QString &text, qreal width)
{
    Element e;
    e.above = 12;
    e.below = 4;
    e.pieces.append(layout.text(text, Layout::Heading, kText, 0, 0, width, false, &e.height));
    return e;
}

Element noteElement(const Layout &layout, const QString &text, qreal width, qreal above)
{
    Element e;
    e.above = above;
    e.below = 4;
    e.pieces.append(layout.text(text, Layout::Note, kGrey, 0, 0, width, false, &e.height));
    return e;
}

// Sets a line as two columns, the label over its sub text and the value over its own, with a thin
// rule along the bottom. The columns grow separately and the taller one sets the height.
Element lineElement(const Layout &layout, const ReportLine &line, qreal width)
{
    Element e;
    e.above = 0;
    e.below = 0;
    // A negative indent counts as none.
    const qreal x = std::max(0, line.indent) * kIndentStep;
    const qreal inner = std::max<qreal>(0, width - x - kColumnGap);
    // The label gets three fifths and the value two. At width 523 and indent 1, x is 12 and inner
    // 503, so the label has 301.8, the value starts at 321.8 and is 201.2 wide, ending at 523.
    const qreal left = inner * 3 / 5;
    const qreal right = inner * 2 / 5;
    const qreal valueX = x + left + kColumnGap;
    qreal h = 0;
    qreal leftBottom = kLinePad;
    e.pieces.append(layout.text(reportPdfText(line.label), line.strong ? Layout::BodyBold : Layout::Body,
                                kText, x, leftBottom, left, false, &h));
    leftBottom += h;
    if (line.sub && !line.sub->isEmpty()) {
        e.pieces.append(
            layout.text(reportPdfText(*line.sub), Layout::Small, kGrey, x, leftBottom, left, false, &h));
        leftBottom += h;
    }
    qreal rightBottom = kLinePad;
    e.pieces.append(layout.text(reportPdfText(line.value), Layout::BodyBold, line.colour.value_or(kText),
                                valueX, rightBottom, right, true, &h));
    // Marks the piece appended just before, so nothing may be appended in between.
    e.pieces.back().figures = true;
    rightBottom += h;
    // An empty value sub-line still takes its line.
    if (line.valueSub) {
        e.pieces.append(layout.text(reportPdfText(*line.valueSub), Layout::Small, kGrey, valueX, rightBottom,
                                    right, true, &h));
        e.pieces.back().figures = true;
        rightBottom += h;
    }
    e.height = std::max(leftBottom, rightBottom) + kLinePad;
    Piece rule;
    rule.kind = Piece::Kind::Rule;
    // The rule lies inside the bottom padding, which keeps it clear of the text, and starts at the
    // line's indent.
    rule.rect = QRectF(x, e.height - kRule, width - x, kRule);
    rule.colour = kRuleColour;
    e.pieces.append(rule);
    return e;
}

// The tiles of a stats group, one element a row of tiles.
QList<Element> statsElements(const Layout &layout, const ReportStats &stats, qreal width, qreal tileWidth)
{
    QList<Element> rows;
    // n tiles take n widths and n - 1 gaps, so one gap is added to the width before dividing. At
    // width 523 and tiles of 126.25 that is 529 / 132.25, exactly 4; the 1e-6 keeps a rounding
    // error just under 4 from giving 3. At least one tile goes in a row, however wide.
    const qsizetype perRow =
        std::max<qsizetype>(1, qsizetype(std::floor((width + kTileGap) / (tileWidth + kTileGap) + 1e-6)));
    const qreal inner = std::max<qreal>(0, tileWidth - 2 * kTilePad);
    for (qsizetype i = 0; i < stats.items.size(); ++i) {
        // A row is an element of its own, so a page can end between two rows of one group.
        if (i % perRow == 0) {
            Element row;
            row.above = rows.isEmpty() ? 4 : kTileGap;
            rows.append(row);
        }
        Element &row = rows.back();
        const qreal x = qreal(i % perRow) * (tileWidth + kTileGap);
        qreal h = 0;
        Piece tile;
        tile.kind = Piece::Kind::Tile;
        tile.colour = kTile;
        // The background goes in before its texts so that it is painted beneath them, but its
        // height is known only after they are measured. An index is kept because the appends below
        // may move the list's storage and leave a reference dangling.
        const qsizetype at = row.pieces.size();
        row.pieces.append(tile);
        qreal y = kTilePad;
        row.pieces.append(layout.text(reportPdfText(stats.items[i].first), Layout::StatLabel, kGrey,
                                      x + kTilePad, y, inner, false, &h));
        y += h + 2;
        row.pieces.append(layout.text(reportPdfText(stats.items[i].second), Layout::Stat, kText, x + kTilePad,
                                      y, inner, false, &h));
        row.pieces.back().figures = true;
        y += h + kTilePad;
        // A tile is as high as its own texts need; the row takes the height of its tallest.
        row.pieces[at].rect = QRectF(x, 0, tileWidth, y);
        row.height = std::max(row.height, y);
    }
    if (!rows.isEmpty())
        rows.back().below = 6;
    return rows;
}

// Breaks the elements into pages and paints them. The painter is active on the writer for the
// Pager's whole life, and the Layout is held by reference, so both writer and Layout must outlive
// it. run() writes the whole document and is meant for one call.
class Pager
{
public:
    Pager(QPdfWriter &writer, const Layout &layout, qreal pageWidth, qreal pageHeight,
          Qt::LayoutDirection direction)
        : m_painter(&writer)
        , m_layout(layout)
        , m_width(pageWidth)
        , m_height(pageHeight)
        , m_rtl(direction == Qt::RightToLeft)
    {
        // QPainter does not throw when it cannot begin; it is only left inactive.
        if (!m_painter.isActive())
            throw std::runtime_error("the report document could not be started");
        m_painter.setRenderHint(QPainter::Antialiasing);
    }

    qreal contentWidth() const { return m_width - 2 * kMargin; }

    // Serves two passes: with null `pieces` it only measures where the content starts, otherwise
    // it also hands out the title and subtitle to paint. Their y already includes the page margin,
    // so they are painted with a top of 0. The first page has the larger title.
    qreal headerHeight(int page, const QString &title, const QString &subtitle, QList<Piece> *pieces) const
    {
        qreal h = 0;
        qreal y = kMargin;
        const Piece top = m_layout.text(title, page == 0 ? Layout::Title : Layout::TitleSmall, kText, 0, y,
                                        contentWidth(), false, &h);
        y += h;
        const Piece under = m_layout.text(subtitle, Layout::Subtitle, kGrey, 0, y, contentWidth(), false, &h);
        y += h;
        if (pieces)
            *pieces = {top, under};
        return y + kHeaderGap;
    }

    // The footer is a single small line resting on the bottom margin.
    qreal footerTop() const { return m_height - kMargin - m_layout.face(Layout::Small).metrics.height(); }

    // Places every element on a page, none split, and paints the pages.
    void run(const QList<Element> &elements, const QString &title, const QString &subtitle)
    {
        const qreal bottom = footerTop() - kFooterGap;
        struct Placed
        {
            int page;
            qreal top;
        };
        std::vector<Placed> placed;
        placed.reserve(size_t(elements.size()));
        int page = 0;
        qreal y = headerHeight(0, title, subtitle, nullptr);
        // Page 1 stands for all later ones, which share the small title and the subtitle and so
        // the same height.
        const qreal laterTop = headerHeight(1, title, subtitle, nullptr);
        // True only before the first element, so the first page is not left blank. After a break
        // the element that caused it is placed at once, so an element moves on by one page at
        // most, whatever its height.
        bool pageEmpty = true;
        for (const Element &e : elements) {
            qreal above = e.above;
            // What does not fit goes to the next page whole; the space above
            // it is not carried over.
            if (!pageEmpty && y + above + e.height > bottom) {
                // With `bottom` at 780 and y at 760, an element with 12 above and 16 high would
                // end at 788, so it starts at laterTop on the next page without the 12.
                ++page;
                y = laterTop;
                above = 0;
            }
            placed.push_back({page, y + above});
            y += above + e.height + e.below;
            pageEmpty = false;
        }
        // The total stands in each footer ("1 / 3"), which is why placing is finished before
        // painting starts.
        const int pages = page + 1;
        // Pages in `placed` never go down, so one index moving forward across the page loop paints
        // each element once.
        size_t next = 0;
        for (int p = 0; p < pages; ++p) {
            // The first page is there as soon as the painter starts; only later ones are asked
            // for. The cast holds because the constructor takes a QPdfWriter as the painter's
            // device.
            if (p > 0 && !static_cast<QPdfWriter *>(m_painter.device())->newPage())
                throw std::runtime_error("the report document could not take another page");
            QList<Piece> header;
            headerHeight(p, title, subtitle, &header);
            for (const Piece &piece : header)
                paint(piece, 0);
            Piece footer;
            const QString number = QString::number(p + 1) + QStringLiteral(" / ") + QString::number(pages);
            qreal h = 0;
            footer = m_layout.text(number, Layout::Small, kGrey, 0, footerTop(), contentWidth(), true, &h);
            footer.figures = true;
            paint(footer, 0);
            for (; next < placed.size() && placed[next].page == p; ++next) {
                for (const Piece &piece : elements[qsizetype(next)].pieces)
                    paint(piece, placed[next].top);
            }
        }
    }

private:
    void paint(const Piece &piece, qreal top)
    {
        QRectF r = piece.rect.translated(kMargin, top);
        // Mirrors the box across the page: on a page 595 wide a box from 36 to 136 moves to 459 to
        // 559, again 36 from the edge.
        if (m_rtl)
            r.moveLeft(m_width - r.right());
        switch (piece.kind) {
        case Piece::Kind::Rule:
            m_painter.fillRect(r, QColor::fromRgba(piece.colour));
            return;
        case Piece::Kind::Tile:
            m_painter.setPen(Qt::NoPen);
            m_painter.setBrush(QColor::fromRgba(piece.colour));
            m_painter.drawRoundedRect(r, 4, 4);
            return;
        case Piece::Kind::Text:
        case Piece::Kind::WrappedText:
            break;
        }
        const Face &face = m_layout.face(piece.face);
        m_painter.setFont(face.font);
        m_painter.setPen(QColor::fromRgba(piece.colour));
        // Figures keep left to right even on a mirrored page; their box has still moved to the
        // other side.
        m_painter.setLayoutDirection(m_rtl && !piece.figures ? Qt::RightToLeft : Qt::LeftToRight);
        if (piece.kind == Piece::Kind::Text) {
            // Drawing from a point takes the baseline, so the ascent is added to the top of the
            // box.
            m_painter.drawText(QPointF(r.left(), r.top() + face.metrics.ascent()), piece.text);
            return;
        }
        // The end side is right on a left-to-right page and left on a mirrored one. AlignAbsolute
        // stops Qt from swapping the sides again for a right-to-left painter.
        const bool right = piece.alignEnd != m_rtl;
        m_painter.drawText(r, Qt::TextWordWrap | Qt::AlignAbsolute | (right ? Qt::AlignRight : Qt::AlignLeft),
                           piece.text);
    }

    QPainter m_painter;
    const Layout &m_layout;
    qreal m_width;
    qreal m_height;
    bool m_rtl;
};

} // namespace

QString reportPdfText(QString text)
{
    // Most texts hold none of these: looked through once rather than five
    // times.
    const auto replaced = [](QChar c) {
        // Must name each character replaced below: a text with none of them returns early, so a
        // replacement added only below would be skipped.
        return c == QChar(0x25B2) || c == QChar(0x25BC) || c == QChar(0x02BB);
    };
    if (std::none_of(text.cbegin(), text.cend(), replaced))
        return text;
    // The forms with a blank go first so that the blank disappears too: "▲ 12%" becomes "+12%".
    // Replacing the bare sign first would leave "+ 12%".
    text.replace(QStringLiteral("▲ "), QStringLiteral("+"));
    text.replace(QStringLiteral("▼ "), QStringLiteral("\u2212"));
    text.replace(QStringLiteral("▲"), QStringLiteral("+"));
    text.replace(QStringLiteral("▼"), QStringLiteral("\u2212"));
    text.replace(QChar(0x02BB), QChar(0x2018));
    return text;
}

QByteArray buildReportPdf(const QList<ReportBlock> &blocks, const QString &emptyText,
                          const QPageLayout &format, const QString &subtitle, const QString &title,
                          Qt::LayoutDirection direction)
{
    const QStringList families = themeFamilies();
    const QRectF full = format.fullRect(QPageLayout::Point);
    const QMarginsF own = format.margins(QPageLayout::Point);
    // Keeps the content area wider and higher than nothing once both margins are taken off.
    if (full.width() <= 2 * kMargin || full.height() <= 2 * kMargin)
        throw std::runtime_error("the page is too small for a report");
    // 72 equals two kMargin and 18 equals three kTileGap, so four tiles fill the content width
    // when the format has no margins: at 595 points, (595 - 90) / 4 is 126.25. Margins in the
    // format make the tiles narrower. Changing either constant means changing this sum as well.
    const qreal tileWidth = std::max<qreal>(1, (full.width() - own.left() - own.right() - 72 - 18) / 4);

    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        // The block ends the writer's life before `pdf` is returned. The Pager, declared later, is
        // destroyed first and ends its painter while the writer still exists; until then the bytes
        // are incomplete.
        QPdfWriter writer(&buffer);
        // One unit becomes one point, as the constants above assume. It has to be set before
        // Layout takes its metrics from the writer.
        writer.setResolution(72);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Velk POS"));
        // fullRect already has width and height turned for the format's orientation, so Portrait
        // keeps them as they are. The zero margins put the origin at the paper's corner, and
        // kMargin is added while painting.
        writer.setPageLayout(QPageLayout(QPageSize(full.size(), QPageSize::Point), QPageLayout::Portrait,
                                         QMarginsF(), QPageLayout::Point));
        const Layout layout(families, &writer);
        Pager pager(writer, layout, full.width(), full.height(), direction);
        const qreal width = pager.contentWidth();

        QList<Element> elements;
        elements.reserve(blocks.size());
        for (const ReportBlock &block : blocks) {
            if (const auto *line = std::get_if<ReportLine>(&block))
                elements.append(lineElement(layout, *line, width));
            else if (const auto *heading = std::get_if<ReportHeading>(&block))
                elements.append(headingElement(layout, reportPdfText(heading->text), width));
            else if (const auto *note = std::get_if<ReportNote>(&block))
                elements.append(noteElement(layout, reportPdfText(note->text), width, 0));
            else if (const auto *stats = std::get_if<ReportStats>(&block))
                elements.append(statsElements(layout, *stats, width, tileWidth));
        }
        // Tests the elements rather than the blocks, because a stats block without items adds
        // none; a report of only such blocks also gets the empty text.
        if (elements.isEmpty())
            elements.append(noteElement(layout, reportPdfText(emptyText), width, 12));
        pager.run(elements, reportPdfText(title), reportPdfText(subtitle));
    }
    return pdf;
}

} // namespace velk::office
