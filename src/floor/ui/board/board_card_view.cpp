/*
 * Lays out and paints one card, whose buttons are real child widgets while the rest is drawn by
 * hand. layoutAt is the single source of geometry: heightForWidth, placeButtons and paintEvent
 * call it and so agree on positions. It works left to right, and its callers mirror the
 * rectangles. It reads m_card and the size hints of m_buttons, so setCard brings both up to date
 * before it asks for a new layout. A tap goes through tapped, which looks the action up in the
 * current card.
 */
#include "floor/ui/board/board_card_view.h"

#include "floor/board/board_colours.h"
#include "floor/ui/board/board_pill.h"
#include "kit/fonts.h"
#include "kit/kit_button.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace velk::floor {

namespace {

constexpr int kPad = 14;
constexpr int kGap = 12; // between the start and the end column
constexpr int kButtonGap = 8;

QFont titleFont()
{
    return kit::font(17, 700);
}

QFont detailFont()
{
    return kit::font(14);
}

QFont amountFont()
{
    return kit::font(17, 700);
}

QFont lineFont()
{
    return kit::font(14);
}

// Empty text gives 0, so it takes no room in the column. The rectangle is far taller than needed,
// which leaves the width as the only limit on wrapping.
int wrappedHeight(const QFont &f, int width, const QString &text)
{
    if (text.isEmpty())
        return 0;
    return QFontMetrics(f)
        .boundingRect(QRect(0, 0, std::max(1, width), 100000), Qt::TextWordWrap, text)
        .height();
}

// Places buttons of the given sizes in rows from `left`, wrapping at `right`.
QList<QRect> wrapRow(const QList<QSize> &sizes, int left, int right, int top, int &bottom)
{
    QList<QRect> out;
    int x = left;
    int y = top;
    int rowHeight = 0;
    for (const QSize &size : sizes) {
        // With left 14, right 314 and three buttons of 120 by 52, the first two start at 14 and
        // 142; the third would end at 390 and drops to the next row, 60 lower. The first button of
        // a row never wraps, so one that is too wide is cut to the row's width instead.
        if (x > left && x + size.width() > right) {
            x = left;
            y += rowHeight + kButtonGap;
            rowHeight = 0;
        }
        out.append(QRect(QPoint(x, y), QSize(std::min(size.width(), right - left), size.height())));
        x += size.width() + kButtonGap;
        rowHeight = std::max(rowHeight, size.height());
    }
    bottom = out.isEmpty() ? top : y + rowHeight;
    return out;
}

} // namespace

BoardCardView::BoardCardView(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int BoardCardView::borderWidth() const
{
    return m_card.colour == boardColour::border ? 1 : 2;
}

void BoardCardView::setCard(BoardCard card)
{
    // Compares looks and names but not `onTap`, as two std::function values cannot be compared.
    // Buttons that match are kept and take the new actions by index.
    bool sameButtons = card.actions.size() == m_card.actions.size();
    for (qsizetype i = 0; sameButtons && i < card.actions.size(); ++i) {
        const BoardAction &a = card.actions[i];
        const BoardAction &b = m_card.actions[i];
        sameButtons =
            a.label == b.label && a.primary == b.primary && a.danger == b.danger && a.name == b.name;
    }
    // A repaint brings most cards as they were: only their taps are new, and
    // measuring and drawing two hundred of them again would cost a frame.
    const bool sameLook = sameButtons && card.colour == m_card.colour && card.title == m_card.title &&
                          card.tags == m_card.tags && card.detail == m_card.detail &&
                          card.amount == m_card.amount && card.lines == m_card.lines;
    m_card = std::move(card);
    if (!sameButtons) {
        qDeleteAll(m_buttons);
        m_buttons.clear();
        for (qsizetype i = 0; i < m_card.actions.size(); ++i) {
            auto *button = new KitButton(
                m_card.actions[i].label,
                boardPill::buttonLook(m_card.actions[i].primary, m_card.actions[i].danger), this);
            button->setObjectName(m_card.actions[i].name.isEmpty() ? QStringLiteral("boardAction")
                                                                   : m_card.actions[i].name);
            // Only the index is captured: a kept button then runs the action of the newest card,
            // not of the one it was made for.
            connect(button, &QAbstractButton::clicked, this, [this, i] { tapped(int(i)); });
            button->show();
            m_buttons.append(button);
        }
    }
    // Has to come before the early return: it also turns the buttons back on after `oneTap`
    // switched them off. The two lists have the same length here, through a match or a rebuild.
    for (qsizetype i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setEnabled(bool(m_card.actions[i].onTap));
    if (sameLook)
        return;
    updateGeometry();
    placeButtons();
    update();
}

void BoardCardView::tapped(int index)
{
    if (index >= m_card.actions.size() || !m_card.actions[index].onTap)
        return;
    // Off until the next repaint brings the card again: a second tap would
    // act twice on the same entry.
    if (m_card.oneTap) {
        for (kit::KitButton *button : m_buttons)
            button->setEnabled(false);
    }
    // The copy stays alive if running it leads to setCard, which replaces the card's actions.
    const std::function<void()> onTap = m_card.actions[index].onTap;
    onTap();
}

int BoardCardView::windowWidth() const
{
    return window() ? window()->width() : width();
}

BoardCardView::Layout BoardCardView::layoutAt(int width) const
{
    Layout out;
    const int inner = std::max(1, width - 2 * kPad);
    int endWidth = 0;
    // The end column is as wide as its longest text plus 2, but at most the cap and half the inner
    // width. A card of 480 in a window below kWide, with a text of 200, gets min(202, 150, 226) =
    // 150, leaving 452 - 162 = 290 for the start column. The cap goes by the window's width, the
    // button rows below by the card's own.
    if (!m_card.amount.isEmpty() || !m_card.lines.isEmpty()) {
        const int cap = windowWidth() >= kWide ? 320 : 150;
        endWidth = QFontMetrics(amountFont()).horizontalAdvance(m_card.amount);
        for (const QString &line : m_card.lines)
            endWidth = std::max(endWidth, QFontMetrics(lineFont()).horizontalAdvance(line));
        endWidth = std::min({endWidth + 2, cap, inner / 2});
    }
    const int startWidth = std::max(1, inner - (endWidth > 0 ? endWidth + kGap : 0));
    int y = kPad;
    const int titleHeight = wrappedHeight(titleFont(), startWidth, m_card.title);
    out.title = QRect(kPad, y, startWidth, titleHeight);
    y += titleHeight;
    if (!m_card.tags.isEmpty()) {
        y += 6;
        int x = kPad;
        for (qsizetype i = 0; i < m_card.tags.size(); ++i) {
            const BoardTag &tag = m_card.tags[i];
            const int w = boardPill::width(tag, startWidth);
            // The first pill of a row is placed even if it is too wide, or the row would stay
            // empty. `y` is the top of the current row, whose height is added after the loop.
            if (x > kPad && x + w > kPad + startWidth) {
                x = kPad;
                y += boardPill::kHeight + boardPill::kGap;
            }
            out.pills.append({QRect(x, y, w, boardPill::kHeight), int(i)});
            x += w + boardPill::kGap;
        }
        y += boardPill::kHeight;
    }
    if (!m_card.detail.isEmpty()) {
        y += 4;
        const int h = wrappedHeight(detailFont(), startWidth, m_card.detail);
        out.detail = QRect(kPad, y, startWidth, h);
        y += h;
    }
    int endBottom = kPad;
    if (endWidth > 0) {
        int h = m_card.amount.isEmpty() ? 0 : QFontMetrics(amountFont()).height();
        h += int(m_card.lines.size()) * QFontMetrics(lineFont()).height();
        out.end = QRect(kPad + inner - endWidth, kPad, endWidth, h);
        endBottom = kPad + h;
    }
    y = std::max(y, endBottom);
    if (!m_card.actions.isEmpty()) {
        y += 12;
        // Plain and danger buttons are placed as two groups, and plainAt and dangerAt lead back to
        // the action's index: plain, danger, plain gives 0, 2 and 1. out.buttons must keep the
        // order of m_buttons, which placeButtons walks by index.
        QList<QSize> plain, danger;
        QList<int> plainAt, dangerAt;
        for (qsizetype i = 0; i < m_card.actions.size(); ++i) {
            const QSize size = i < m_buttons.size() ? m_buttons[i]->sizeHint() : QSize(120, 52);
            (m_card.actions[i].danger ? danger : plain).append(size);
            (m_card.actions[i].danger ? dangerAt : plainAt).append(int(i));
        }
        out.buttons.resize(m_card.actions.size());
        int bottom = y;
        if (danger.isEmpty()) {
            const QList<QRect> rects = wrapRow(plain, kPad, kPad + inner, y, bottom);
            for (qsizetype i = 0; i < rects.size(); ++i)
                out.buttons[plainAt[i]] = rects[i];
        } else {
            // Starts at minus one gap, so two buttons of 120 come to 248 with the single gap
            // between them.
            int dangerWidth = -kButtonGap;
            for (const QSize &size : danger)
                dangerWidth += size.width() + kButtonGap;
            // On a wide card the danger buttons start level with the plain ones at the far end, 24
            // pixels clear of them; on a narrow one they go 16 below. With 772 inside and 248 of
            // danger buttons, plain ones wrap at 514 and danger starts at 538.
            const bool wide = width >= kWide;
            int firstBottom = y;
            const int firstRight = wide ? kPad + inner - dangerWidth - 24 : kPad + inner;
            const QList<QRect> first = wrapRow(plain, kPad, std::max(kPad + 1, firstRight), y, firstBottom);
            for (qsizetype i = 0; i < first.size(); ++i)
                out.buttons[plainAt[i]] = first[i];
            const int dangerTop = wide || plain.isEmpty() ? y : firstBottom + 16;
            int dangerBottom = dangerTop;
            const int left = std::max(kPad, kPad + inner - dangerWidth);
            const QList<QRect> second = wrapRow(danger, left, kPad + inner, dangerTop, dangerBottom);
            for (qsizetype i = 0; i < second.size(); ++i)
                out.buttons[dangerAt[i]] = second[i];
            bottom = std::max(firstBottom, dangerBottom);
        }
        y = bottom;
    }
    out.height = y + kPad;
    return out;
}

int BoardCardView::heightForWidth(int width) const
{
    return layoutAt(width).height;
}

QSize BoardCardView::sizeHint() const
{
    const int w = width() > 0 ? width() : 480;
    return {w, heightForWidth(w)};
}

QSize BoardCardView::minimumSizeHint() const
{
    return {120, heightForWidth(width() > 0 ? width() : 480)};
}

void BoardCardView::placeButtons()
{
    const Layout layout = layoutAt(width());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (qsizetype i = 0; i < m_buttons.size() && i < layout.buttons.size(); ++i) {
        QRect r = layout.buttons[i];
        if (rtl)
            r.moveLeft(width() - r.right() - 1);
        m_buttons[i]->setGeometry(r);
    }
}

void BoardCardView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeButtons();
}

void BoardCardView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A direction change swaps the buttons' side and a font change can alter their size hints. The
    // card may keep its size in both cases, so resizeEvent alone would not place them again.
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::FontChange) {
        updateGeometry();
        placeButtons();
    }
}

void BoardCardView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on its path, so the frame is drawn in by half its width: 1 pixel for a
    // border of 2. Otherwise the outer half would be cut off.
    const int border = borderWidth();
    const QRectF frame = QRectF(rect()).adjusted(border / 2.0, border / 2.0, -border / 2.0, -border / 2.0);
    p.setPen(QPen(QColor::fromRgba(m_card.colour), border));
    p.setBrush(QColor::fromRgba(boardColour::surface));
    p.drawRoundedRect(frame, 10, 10);

    const Layout layout = layoutAt(width());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const auto place = [&](QRect r) {
        if (rtl)
            r.moveLeft(width() - r.right() - 1);
        return r;
    };
    // The sides are worked out here: absolute, or the painter of a
    // right-to-left widget would mirror them back.
    const Qt::Alignment lead = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    const Qt::Alignment trail = (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute;

    p.setPen(Qt::white);
    p.setFont(titleFont());
    p.drawText(place(layout.title), lead | Qt::AlignTop | Qt::TextWordWrap, m_card.title);

    for (const Pill &pill : layout.pills) {
        boardPill::paint(p, place(pill.rect), m_card.tags[pill.tag], rtl);
    }

    if (!layout.detail.isEmpty()) {
        p.setPen(QColor::fromRgba(boardColour::grey));
        p.setFont(detailFont());
        p.drawText(place(layout.detail), lead | Qt::AlignTop | Qt::TextWordWrap, m_card.detail);
    }

    // Text here is elided and not wrapped, as layoutAt counted one line per entry and may have
    // capped the width. The steps down use the same two fonts as there, or the lines would leave
    // the column's height.
    if (!layout.end.isEmpty()) {
        QRect end = place(layout.end);
        int y = end.top();
        if (!m_card.amount.isEmpty()) {
            const QFontMetrics fm(amountFont());
            p.setPen(Qt::white);
            p.setFont(amountFont());
            p.drawText(QRect(end.left(), y, end.width(), fm.height()), trail | Qt::AlignVCenter,
                       fm.elidedText(m_card.amount, Qt::ElideRight, end.width()));
            y += fm.height();
        }
        const QFontMetrics lm(lineFont());
        p.setPen(QColor::fromRgba(boardColour::grey));
        p.setFont(lineFont());
        for (const QString &line : m_card.lines) {
            p.drawText(QRect(end.left(), y, end.width(), lm.height()), trail | Qt::AlignVCenter,
                       lm.elidedText(line, Qt::ElideRight, end.width()));
            y += lm.height();
        }
    }
}

} // namespace velk::floor
