/*
 * Lays out and paints sections of pill-shaped chips that wrap like words, and emits tapped with a
 * chip's id when press and release hit the same chip. Sizing, painting, hit testing and the lookup
 * of places all go through layoutAt(), which caches one list of rectangles ordered from top to
 * bottom. Text widths are cached apart from the layout, so a new width only places the chips again
 * without measuring them. setSections() and changeEvent() drop the caches that no longer hold.
 */
#include "office/ui/quick_menu_chip_flow.h"

#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/rough_text_width.h"
#include "kit/theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velk::office {

namespace {

// From its start edge a chip has 10 of padding, an 18 mark, a 6 gap, the text and 14 of padding.
// The fixed parts make 48, so a text 52.3 wide is rounded up to 53 and gives a chip of 101.
constexpr int kPadStart = 10;
constexpr int kMark = 18;
constexpr int kMarkGap = 6;
constexpr int kPadEnd = 14;
constexpr int kCaptionHeight = 20;
constexpr int kCaptionGap = 6;
constexpr int kSectionGap = 14;
constexpr qreal kChipPx = 14;
constexpr qreal kCaptionPx = 12;

} // namespace

QuickMenuChipFlow::QuickMenuChipFlow(bool selected, QWidget *parent)
    : QWidget(parent)
    , m_selected(selected)
{
    setCursor(Qt::PointingHandCursor);
    kit::setFont(this, kChipPx, 500);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The wrapping makes the height depend on the width, so the parent layout has to ask
    // heightForWidth().
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QuickMenuChipFlow::~QuickMenuChipFlow() = default;

void QuickMenuChipFlow::setSections(QList<Section> sections)
{
    // The same data and length in a list still held here: the same chips.
    QHash<const Chip *, size_t> measured;
    // The old lists stay alive in m_sections until the matching is done, so a different new list
    // cannot turn up at one of these addresses.
    for (size_t s = 0; s < m_chipWidths.size(); ++s) {
        if (!m_chipWidths[s].empty())
            measured.insert(m_sections[qsizetype(s)].chips.constData(), s);
    }
    // Widths not carried over stay empty, which makes layoutAt() measure that section. When
    // sections A and B give way to B and C with B's list shared, B's widths move from index 1 to 0
    // and only C is measured.
    std::vector<std::vector<int>> widths(size_t(sections.size()));
    for (qsizetype s = 0; s < sections.size(); ++s) {
        const auto at = measured.constFind(sections[s].chips.constData());
        if (at != measured.constEnd() && m_sections[qsizetype(*at)].chips.size() == sections[s].chips.size())
            widths[size_t(s)] = std::move(m_chipWidths[*at]);
    }
    m_sections = std::move(sections);
    // Must keep one entry per section, because layoutAt() indexes it by section number.
    m_chipWidths = std::move(widths);
    m_layout = {};
    // The value is an index into the old layout's entries and means nothing for the new ones.
    m_pressed = -1;
    updateGeometry();
    update();
}

int QuickMenuChipFlow::chipWidth(const QString &caption) const
{
    if (const auto known = m_widths.constFind(caption); known != m_widths.constEnd())
        return *known;
    // Made on first need from the current font; changeEvent() discards it when the font changes.
    if (!m_rough)
        m_rough = std::make_unique<kit::RoughTextWidth>(font());
    // Most captions are measured from their characters' advances; the rest
    // (Arabic, emoji) are shaped.
    const std::optional<qreal> rough = m_rough->of(caption);
    const qreal text = rough ? *rough : QFontMetricsF(font()).horizontalAdvance(caption);
    const int width = kPadStart + kMark + kMarkGap + int(std::ceil(text)) + kPadEnd;
    m_widths.insert(caption, width);
    return width;
}

// The cache holds one width and one direction at a time. The returned reference points to
// m_layout, so a later call with another width overwrites what it shows.
const QuickMenuChipFlow::Layout &QuickMenuChipFlow::layoutAt(int width) const
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (m_layout.width == width && m_layout.rtl == rtl)
        return m_layout;
    Layout layout{.width = width, .rtl = rtl, .height = 0, .placed = {}};
    // The room never falls below 42, the two paddings and the mark, so chips keep a positive width
    // even when the widget has none.
    const int room = std::max(width, kPadStart + kMark + kPadEnd);
    // An upper bound for the reserve: each section counts its chips plus one for a caption it may
    // not have.
    size_t entries = 0;
    for (const Section &section : m_sections)
        entries += size_t(section.chips.size()) + 1;
    layout.placed.reserve(entries);
    int y = 0;
    for (int s = 0; s < m_sections.size(); ++s) {
        const Section &section = m_sections[s];
        std::vector<int> &widths = m_chipWidths[size_t(s)];
        // The counts differ when setSections() found nothing to carry over or a font change
        // emptied the vector.
        if (widths.size() != size_t(section.chips.size())) {
            widths.clear();
            widths.reserve(size_t(section.chips.size()));
            for (const Chip &chip : section.chips)
                widths.push_back(chipWidth(chip.caption));
        }
        if (s > 0)
            y += kSectionGap;
        if (!section.caption.isEmpty()) {
            // Chip -1 marks a caption, which is painted as plain text and passed over by hit
            // tests.
            layout.placed.push_back({.rect = QRect(0, y, room, kCaptionHeight), .section = s, .chip = -1});
            y += kCaptionHeight + kCaptionGap;
        }
        int x = 0;
        for (int c = 0; c < section.chips.size(); ++c) {
            // A chip wider than the room is cut down to it, and paintEvent() then shortens its
            // text.
            const int w = std::min(widths[size_t(c)], room);
            // A chip may end exactly at the edge. With a room of 200 and x at 150, one of width 50
            // stays, while one of 60 would end at 210 and starts a new line.
            if (x > 0 && x + w > room) {
                x = 0;
                y += kChipHeight + kGap;
            }
            layout.placed.push_back({.rect = QRect(x, y, w, kChipHeight), .section = s, .chip = c});
            x += w + kGap;
        }
        // Up to here y is the top of the last line, so that line's height is still to be added. A
        // section without chips has no such line.
        if (!section.chips.isEmpty())
            y += kChipHeight;
    }
    layout.height = y;
    if (rtl) {
        // Mirrors each entry within the room and leaves the vertical order as it is.
        // QRect::right() is the last pixel inside, hence the extra 1: at x 0 and width 100 in a
        // room of 300, right is 99 and the new left is 200.
        for (Placed &placed : layout.placed)
            placed.rect.moveLeft(room - placed.rect.right() - 1);
    }
    m_layout = std::move(layout);
    return m_layout;
}

// Passing -1 as the chip finds the section's caption; a pair that is not placed gives an empty
// rectangle.
QRect QuickMenuChipFlow::entryRect(int section, int chip) const
{
    for (const Placed &placed : layoutAt(width()).placed) {
        if (placed.section == section && placed.chip == chip)
            return placed.rect;
    }
    return {};
}

QList<kit::ScreenPlaces::Entry> QuickMenuChipFlow::chipsIn(const QRect &area) const
{
    const Layout &layout = layoutAt(width());
    // The binary search relies on bottoms that never decrease along the list: entries in one line
    // share theirs, and later lines lie lower.
    const auto first =
        std::lower_bound(layout.placed.begin(), layout.placed.end(), area.top(),
                         [](const Placed &placed, int top) { return placed.rect.bottom() < top; });
    QList<kit::ScreenPlaces::Entry> out;
    for (auto it = first; it != layout.placed.end() && it->rect.top() <= area.bottom(); ++it) {
        // The loop bounds the lines only vertically, so chips to the left or right of the area are
        // dropped here.
        if (it->chip >= 0 && it->rect.intersects(area))
            out.append({.name = m_sections[it->section].chips[it->chip].id, .rect = it->rect});
    }
    return out;
}

int QuickMenuChipFlow::heightForWidth(int width) const
{
    return layoutAt(width).height;
}

QSize QuickMenuChipFlow::sizeHint() const
{
    // The hint pairs the current width with the height that width needs, and takes 400 while the
    // width is zero.
    const int width = this->width() > 0 ? this->width() : 400;
    return {width, heightForWidth(width)};
}

// The width equals the smallest room layoutAt() uses; in a narrower widget the entries would reach
// past its edge.
QSize QuickMenuChipFlow::minimumSizeHint() const
{
    return {kPadStart + kMark + kPadEnd, 0};
}

void QuickMenuChipFlow::paintEvent(QPaintEvent *event)
{
    const Layout &layout = layoutAt(width());
    const QRect clip = event->rect();
    // Entries stand in lines from the top: skip to the first that reaches
    // the painted area.
    const auto first =
        std::lower_bound(layout.placed.begin(), layout.placed.end(), clip.top(),
                         [](const Placed &placed, int top) { return placed.rect.bottom() < top; });
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont text = font();
    const QFont caption = kit::font(kCaptionPx, 400);
    const QFont mark = kit::iconFont(kMark);
    const QFontMetrics metrics(text);
    const bool rtl = layout.rtl;
    for (auto it = first; it != layout.placed.end() && it->rect.top() <= clip.bottom(); ++it) {
        const Section &section = m_sections[it->section];
        if (it->chip < 0) {
            painter.setFont(caption);
            painter.setPen(kit::rgba(kit::palette::officeSecondary));
            painter.drawText(it->rect, int(Qt::AlignLeading | Qt::AlignVCenter), section.caption);
            continue;
        }
        const Chip &chip = section.chips[it->chip];
        // The one pixel outline is centred on its path, so the half pixel inset keeps it within
        // the chip's rectangle and on whole pixels.
        const QRectF area = QRectF(it->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal radius = area.height() / 2;
        painter.setPen(QPen(kit::rgba(m_selected ? kit::palette::accent : kit::palette::officeOutline), 1));
        painter.setBrush(kit::rgba(m_selected ? kit::palette::accent : kit::palette::officeSurface));
        painter.drawRoundedRect(area, radius, radius);
        // m_pressed counts entries of layout.placed, captions included, so the iterator's distance
        // compares directly. The tint goes over the fill but under mark and text.
        if (int(it - layout.placed.begin()) == m_pressed) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kit::rgba(kit::palette::pressTint));
            painter.drawRoundedRect(area, radius, radius);
        }
        const QRect r = it->rect;
        // The 1 again makes up for the inclusive right edge: with right at 99 the mark covers 72
        // to 89 and leaves the 10 pixels of padding.
        const QRect markRect = rtl ? QRect(r.right() - kPadStart - kMark + 1, r.top(), kMark, r.height())
                                   : QRect(r.left() + kPadStart, r.top(), kMark, r.height());
        painter.setFont(mark);
        painter.setPen(m_selected ? QColor(Qt::white) : kit::rgba(kit::palette::officeSecondary));
        painter.drawText(markRect, Qt::AlignCenter, QString(m_selected ? kit::icon::close : kit::icon::add));
        const int textWidth = r.width() - kPadStart - kMark - kMarkGap - kPadEnd;
        const QRect textRect =
            rtl ? QRect(r.left() + kPadEnd, r.top(), textWidth, r.height())
                : QRect(r.left() + kPadStart + kMark + kMarkGap, r.top(), textWidth, r.height());
        painter.setFont(text);
        painter.setPen(m_selected ? QColor(Qt::white) : kit::rgba(kit::palette::officeText));
        // Kept apart from m_widths, which holds whole chip widths that may rest on the rough
        // measure.
        auto advance = m_advances.constFind(chip.caption);
        if (advance == m_advances.constEnd())
            advance = m_advances.insert(chip.caption, metrics.horizontalAdvance(chip.caption));
        // The text is too long when the chip was cut to the room, or when this advance exceeds the
        // width the chip was measured with.
        const QString shown = *advance <= textWidth
                                  ? chip.caption
                                  : metrics.elidedText(chip.caption, Qt::ElideRight, textWidth);
        painter.drawText(textRect, int(Qt::AlignLeading | Qt::AlignVCenter), shown);
    }
}

int QuickMenuChipFlow::placedAt(const QPoint &point) const
{
    const Layout &layout = layoutAt(width());
    const auto first = std::lower_bound(layout.placed.begin(), layout.placed.end(), point.y(),
                                        [](const Placed &placed, int y) { return placed.rect.bottom() < y; });
    // Ends at the first entry below the point, so only one line is searched. A point in a gap or
    // on a caption gives -1.
    for (auto it = first; it != layout.placed.end() && it->rect.top() <= point.y(); ++it) {
        if (it->chip >= 0 && it->rect.contains(point))
            return int(it - layout.placed.begin());
    }
    return -1;
}

void QuickMenuChipFlow::mousePressEvent(QMouseEvent *event)
{
    m_pressed = placedAt(event->position().toPoint());
    update();
}

void QuickMenuChipFlow::mouseReleaseEvent(QMouseEvent *event)
{
    const int pressed = m_pressed;
    // Cleared before the test, so the tint also goes when the release lands elsewhere.
    m_pressed = -1;
    update();
    // Entry order does not depend on the width, so the indexes still compare if the widget was
    // resized while pressed.
    if (pressed < 0 || pressed != placedAt(event->position().toPoint()))
        return;
    // placedAt() has just brought m_layout up to date and returned this same index, so it is in
    // range and belongs to a chip.
    const Placed placed = m_layout.placed[size_t(pressed)];
    emit tapped(m_sections[placed.section].chips[placed.chip].id);
}

void QuickMenuChipFlow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A new font invalidates every measured text. The inner vectors are emptied but the outer one
    // keeps its length, one entry per section.
    if (event->type() == QEvent::FontChange) {
        m_widths.clear();
        m_advances.clear();
        m_rough.reset();
        for (std::vector<int> &widths : m_chipWidths)
            widths.clear();
    }
    // A change of direction only mirrors the entries, so the measured widths stay and just the
    // layout is dropped.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange) {
        m_layout = {};
        updateGeometry();
        update();
    }
}

} // namespace velk::office
