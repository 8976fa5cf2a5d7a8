/*
 * Lays the category tree out as a flat list of lines with fixed heights, then paints from that
 * list and finds what was pressed through it. setShown() takes the data and layoutLines() turns it
 * into m_lines, m_groupLine and m_height; the rectangle methods look lines up there, so painting
 * and hit testing share one geometry. A left press becomes a drag once it moves far enough from a
 * handle, or a tap on release. The view reorders nothing itself: it emits signals and shows what
 * the next setShown() brings.
 */
#include "office/ui/category_tree_view.h"

#include "i18n/menu_categories_l.h"
#include "i18n/string_table.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/theme.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace velk::office {

namespace {

constexpr int kGroupHeight = 64;
constexpr int kChildHeight = 52;
constexpr int kAddSubHeight = 44;
constexpr int kHandleWidth = 56;
constexpr int kChildIndent = 24;
constexpr int kArrowSize = 40;
// 24 + 2 * 40 + 36 = 140. The subgroup mark takes 108 to 136 of that, between the arrows and the
// name.
constexpr int kChildNameX = kChildIndent + 2 * kArrowSize + 36;
constexpr QRgb kBadge = 0xFFFF9F0A;

// Material glyphs this view draws.
constexpr QChar kDragIndicator{0xe945};
constexpr QChar kSubgroupMark{0xe5da};

// A missing product count reads as 0, while a missing cooking time and a subgroup count of 0 are
// left out. A child passes 0 and false, which leaves the item count alone.
QString captionOf(const Json &row, qsizetype children, bool withTime)
{
    const MenuCategoriesL &t = menuCategoriesL();
    QStringList parts{t.items.count(CategoryTree::whole(row, "productCount").value_or(0))};
    if (withTime) {
        if (const auto minutes = CategoryTree::whole(row, "cookTimeMinutes"))
            parts.append(fmt(t.minutes, {{QStringLiteral("n"), QString::number(*minutes)}}));
    }
    if (children > 0)
        parts.append(t.subgroups.count(children));
    return parts.join(QStringLiteral(" · "));
}

} // namespace

CategoryTreeView::CategoryTreeView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("categoryTree"));
    setMouseTracking(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Replaces the whole content. A drag under way is given up when the new state forbids dragging.
// The layout must come before the size calls, because sizeHint() and setFixedHeight() take the
// m_height it works out.
void CategoryTreeView::setShown(Shown shown)
{
    m_shown = std::move(shown);
    if (m_shown.busy || !m_shown.draggable)
        m_dragGroup = -1;
    layoutLines();
    updateGeometry();
    setFixedHeight(m_height);
    update();
}

void CategoryTreeView::changeEvent(QEvent *event)
{
    // Captions are made in the interface language: a new one remakes them.
    if (event->type() == QEvent::LanguageChange)
        layoutLines();
    QWidget::changeEvent(event);
}

// Rebuilds the lines from m_shown, stacked without gaps. A group with two children takes 64 + 2 *
// 52 + 44 = 212 px, so a group after it starts 212 px lower. Heights are constants, so a remake
// for a new language leaves m_height as it was.
void CategoryTreeView::layoutLines()
{
    m_lines.clear();
    m_groupLine.clear();
    int y = 0;
    for (int g = 0; g < m_shown.groups.size(); ++g) {
        const CategoryTree::Group &group = m_shown.groups[g];
        m_groupLine.append(int(m_lines.size()));
        Line top{Kind::Group,
                 g,
                 -1,
                 y,
                 kGroupHeight,
                 CategoryTree::text(group.row, "name"),
                 captionOf(group.row, group.children.size(), true)};
        // The badge needs a scoped view, at least one product, and a location count that is
        // present and 0. A missing count does not equal 0 here, so it gives no badge.
        top.badge = m_shown.scoped && CategoryTree::whole(group.row, "productCount").value_or(0) > 0 &&
                    CategoryTree::whole(group.row, "locationCount") == std::optional<qint64>(0);
        top.stripe = CategoryTree::hex(CategoryTree::optText(group.row, "color"));
        m_lines.append(top);
        y += kGroupHeight;
        for (int c = 0; c < group.children.size(); ++c) {
            const Json &child = group.children[c];
            m_lines.append({Kind::Child, g, c, y, kChildHeight, CategoryTree::text(child, "name"),
                            captionOf(child, 0, false)});
            y += kChildHeight;
        }
        m_lines.append({Kind::AddSub, g, -1, y, kAddSubHeight, menuCategoriesL().subgroup, QString()});
        y += kAddSubHeight;
    }
    m_height = y;
}

QSize CategoryTreeView::sizeHint() const
{
    return {400, m_height};
}

QStringList CategoryTreeView::lineTexts() const
{
    QStringList out;
    for (const Line &line : m_lines) {
        switch (line.kind) {
        case Kind::Group:
            out.append(line.name +
                       (line.badge ? QStringLiteral(" [") + menuCategoriesL().notHere + u']' : QString()) +
                       QStringLiteral(" · ") + line.caption);
            break;
        case Kind::Child:
            out.append(QStringLiteral("  ↳ ") + line.name + QStringLiteral(" · ") + line.caption);
            break;
        case Kind::AddSub:
            out.append(QStringLiteral("  + ") + line.name);
            break;
        }
    }
    return out;
}

// Mirrors within the widget's width: at width 400, a rectangle at x 24 and 40 wide moves to 400 -
// 24 - 40 = 336. Painting and hit testing both rely on this, so an arrow is tapped where it is
// drawn.
QRect CategoryTreeView::visual(const QRect &rect) const
{
    return QStyle::visualRect(layoutDirection(), this->rect(), rect);
}

// Starts at the group's own line and stops where the next group begins. Group and AddSub lines
// carry child -1, so callers pass -1 to find them. The pointer leads into m_lines and is good only
// until the next layoutLines().
const CategoryTreeView::Line *CategoryTreeView::find(Kind kind, int group, int child) const
{
    if (group < 0 || group >= m_groupLine.size())
        return nullptr;
    for (qsizetype i = m_groupLine[group]; i < m_lines.size() && m_lines[i].group == group; ++i) {
        if (m_lines[i].kind == kind && m_lines[i].child == child)
            return &m_lines[i];
    }
    return nullptr;
}

// A line ends just before y + height, so a shared edge belongs to the lower line: 63 finds the
// first group, 64 the line after it. A y outside the lines gives null.
const CategoryTreeView::Line *CategoryTreeView::lineAt(int y) const
{
    // The lines stand in order of y: halve the search.
    qsizetype low = 0;
    qsizetype high = m_lines.size();
    while (low < high) {
        const qsizetype mid = (low + high) / 2;
        const Line &line = m_lines[mid];
        if (y < line.y)
            high = mid;
        else if (y >= line.y + line.height)
            low = mid + 1;
        else
            return &line;
    }
    return nullptr;
}

QRect CategoryTreeView::groupRect(int group) const
{
    const Line *line = find(Kind::Group, group, -1);
    return line ? QRect(0, line->y, width(), line->height) : QRect();
}

QRect CategoryTreeView::handleRect(int group) const
{
    const Line *line = find(Kind::Group, group, -1);
    return line ? visual(QRect(width() - kHandleWidth, line->y, kHandleWidth, line->height)) : QRect();
}

QRect CategoryTreeView::childRect(int group, int child) const
{
    const Line *line = find(Kind::Child, group, child);
    return line ? QRect(0, line->y, width(), line->height) : QRect();
}

// A negative step gives the up arrow at x 24, any other the down arrow at x 64, each centred in
// the 52 px row, 6 px below its top.
QRect CategoryTreeView::arrowRect(int group, int child, int step) const
{
    const Line *line = find(Kind::Child, group, child);
    if (!line)
        return {};
    const int x = kChildIndent + (step < 0 ? 0 : kArrowSize);
    return visual(QRect(x, line->y + (line->height - kArrowSize) / 2, kArrowSize, kArrowSize));
}

// With three children, child 0 with step -1 aims at -1 and child 2 with step 1 aims at 3, so both
// are refused. Painting and tapping both ask here, so an arrow drawn faint is also one that does
// nothing.
bool CategoryTreeView::arrowEnabled(int group, int child, int step) const
{
    if (m_shown.busy || group < 0 || group >= m_shown.groups.size())
        return false;
    const qsizetype target = child + step;
    return target >= 0 && target < m_shown.groups[group].children.size();
}

QRect CategoryTreeView::addSubRect(int group) const
{
    const Line *line = find(Kind::AddSub, group, -1);
    if (!line)
        return {};
    // This must stay the font paintLine() draws the label with. The extra 48 px are 32 for the
    // icon before the label and 16 after it.
    const int textWidth = QFontMetrics(kit::font(14, 600)).horizontalAdvance(line->name);
    return visual(QRect(kChildIndent, line->y + 4, textWidth + 48, line->height - 8));
}

QList<kit::ScreenPlaces::Entry> CategoryTreeView::places() const
{
    QList<kit::ScreenPlaces::Entry> out;
    for (int g = 0; g < m_shown.groups.size(); ++g) {
        const QString id = CategoryTree::text(m_shown.groups[g].row, "id");
        out.append({QStringLiteral("categoryRow_") + id, groupRect(g)});
        out.append({QStringLiteral("categoryHandle_") + id, handleRect(g)});
    }
    return out;
}

QRgb CategoryTreeView::stripeOf(int group) const
{
    const Line *line = find(Kind::Group, group, -1);
    return line ? line->stripe : CategoryTree::kNoColour;
}

void CategoryTreeView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setLayoutDirection(layoutDirection());
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(card, kit::rgba(kit::palette::officeSurface));
    painter.setClipPath(card);
    const QRect dirty = event->rect();
    for (const Line &line : m_lines) {
        if (line.y + line.height < dirty.top())
            continue;
        if (line.y > dirty.bottom())
            break;
        paintLine(painter, line, line.y, false);
    }
    if (m_dragGroup < 0)
        return;
    // Where the dragged group would land, then the group itself under the finger.
    const int target = dropTarget();
    // Stays at the bottom when the group would land last. Otherwise the mark goes above the group
    // with target others before it: dragging group 0 of three with target 1 passes group 1 and
    // stops at group 2.
    int markY = m_height;
    int others = 0;
    for (int g = 0; g < m_groupLine.size(); ++g) {
        if (g == m_dragGroup)
            continue;
        if (others++ == target) {
            markY = m_lines[m_groupLine[g]].y;
            break;
        }
    }
    painter.fillRect(QRect(0, qMax(0, markY - 1), width(), 2), kit::rgba(kit::palette::accent));
    const Line &lifted = m_lines[m_groupLine[m_dragGroup]];
    paintLine(painter, lifted, m_dragY - m_dragOffset, true);
}

// Paints one line at y, which differs from line.y only for the lifted copy under the finger. While
// that copy moves, the group's own row stays in its place, faded to 0.35.
void CategoryTreeView::paintLine(QPainter &painter, const Line &line, int y, bool lifted) const
{
    const int w = width();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Leading follows the painter's direction: the start of the line in either writing.
    const int leading = Qt::AlignLeading | Qt::AlignVCenter;
    const QColor text = kit::rgba(kit::palette::officeText);
    const QColor secondary = kit::rgba(kit::palette::officeSecondary);
    auto textRect = [&](int x, int top, int width, int height) {
        return visual(QRect(x, top, width, height));
    };
    painter.save();
    if (lifted) {
        painter.setOpacity(0.95);
        painter.fillRect(QRect(0, y, w, line.height), kit::rgba(kit::palette::officeOutline));
    } else if (m_dragGroup >= 0 && line.kind == Kind::Group && line.group == m_dragGroup) {
        painter.setOpacity(0.35);
    }
    switch (line.kind) {
    case Kind::Group: {
        if (line.group > 0 && !lifted)
            painter.fillRect(QRect(0, y, w, 1), kit::rgba(kit::palette::officeOutline));
        QPainterPath stripe;
        stripe.addRoundedRect(QRectF(textRect(16, y + 16, 4, 32)), 2, 2);
        painter.fillPath(stripe, QColor::fromRgba(line.stripe));
        const QFont nameFont = kit::font(16, 700);
        const QFontMetrics nameMetrics(nameFont);
        const QFont badgeFont = kit::font(11, 600);
        const int badgeWidth =
            line.badge ? QFontMetrics(badgeFont).horizontalAdvance(menuCategoriesL().notHere) + 16 : 0;
        // At width 400 this is 400 - 32 - 56 = 312 without a badge, and 234 with one 70 px wide
        // and its 8 px gap. qMax stops a very narrow widget from giving a negative room.
        const int nameRoom = qMax(0, w - 32 - kHandleWidth - (badgeWidth ? badgeWidth + 8 : 0));
        const QString name = nameMetrics.elidedText(line.name, Qt::ElideRight, nameRoom);
        painter.setFont(nameFont);
        painter.setPen(text);
        painter.drawText(textRect(32, y + 8, nameRoom, 26), leading, name);
        if (line.badge) {
            // Placed by the width of the elided name, so it follows a short name closely and after
            // a long one ends where the handle begins.
            const QRect badge =
                textRect(32 + nameMetrics.horizontalAdvance(name) + 8, y + 12, badgeWidth, 18);
            QPainterPath tag;
            tag.addRoundedRect(QRectF(badge), 9, 9);
            painter.fillPath(tag, kit::atPercent(kBadge, 20));
            painter.setFont(badgeFont);
            painter.setPen(QColor::fromRgba(kBadge));
            painter.drawText(badge, Qt::AlignCenter, menuCategoriesL().notHere);
        }
        painter.setFont(kit::font(13));
        painter.setPen(secondary);
        const int captionRoom = qMax(0, w - 32 - kHandleWidth);
        painter.drawText(textRect(32, y + 34, captionRoom, 20), leading,
                         QFontMetrics(kit::font(13)).elidedText(line.caption, Qt::ElideRight, captionRoom));
        const bool canDrag = m_shown.draggable && !m_shown.busy;
        painter.setFont(kit::iconFont(24));
        painter.setPen(canDrag ? secondary : kit::atPercent(kit::palette::officeSecondary, 35));
        painter.drawText(textRect(w - kHandleWidth, y, kHandleWidth, line.height), Qt::AlignCenter,
                         QString(kDragIndicator));
        break;
    }
    case Kind::Child: {
        painter.setFont(kit::iconFont(22));
        for (const int step : {-1, 1}) {
            const bool on = arrowEnabled(line.group, line.child, step);
            painter.setPen(on ? text : kit::atPercent(kit::palette::officeSecondary, 30));
            const QRect arrow = arrowRect(line.group, line.child, step).translated(0, y - line.y);
            painter.drawText(arrow, Qt::AlignCenter,
                             QString(step < 0 ? kit::icon::arrowUpward : kit::icon::arrowDownward));
        }
        painter.setFont(kit::iconFont(20));
        painter.setPen(secondary);
        QString mark(kSubgroupMark);
        painter.drawText(textRect(kChildIndent + 2 * kArrowSize + 4, y, 28, line.height), Qt::AlignCenter,
                         mark);
        const int room = qMax(0, w - kChildNameX - 16);
        painter.setFont(kit::font(15, 600));
        painter.setPen(text);
        painter.drawText(textRect(kChildNameX, y + 6, room, 22), leading,
                         QFontMetrics(kit::font(15, 600)).elidedText(line.name, Qt::ElideRight, room));
        painter.setFont(kit::font(12));
        painter.setPen(secondary);
        painter.drawText(textRect(kChildNameX, y + 28, room, 18), leading, line.caption);
        break;
    }
    case Kind::AddSub: {
        const QRect button = addSubRect(line.group).translated(0, y - line.y);
        const QColor accent =
            m_shown.busy ? kit::atPercent(kit::palette::accent, 40) : kit::rgba(kit::palette::accent);
        painter.setPen(accent);
        painter.setFont(kit::iconFont(20));
        // The button is already mirrored, so its icon and label are placed by hand for each
        // direction; another visual() would turn them back.
        const QRect icon = rtl ? QRect(button.right() - 28, button.top(), 28, button.height())
                               : QRect(button.left(), button.top(), 28, button.height());
        painter.drawText(icon, Qt::AlignCenter, QString(kit::icon::add));
        painter.setFont(kit::font(14, 600));
        const QRect label = rtl ? button.adjusted(0, 0, -32, 0) : button.adjusted(32, 0, 0, 0);
        painter.drawText(label, leading, line.name);
        break;
    }
    }
    painter.restore();
}

// Counts the other groups whose middle lies above the dragged one's, which is the group's index
// once it has been taken out and put back. Three childless groups at y 0, 108 and 216 have middles
// 32, 140 and 248: group 0 dragged to a middle of 150 lands at 1.
int CategoryTreeView::dropTarget() const
{
    // The dragged group's middle against the middles of the others.
    const int middle = m_dragY - m_dragOffset + kGroupHeight / 2;
    int target = 0;
    for (int g = 0; g < m_groupLine.size(); ++g) {
        if (g == m_dragGroup)
            continue;
        const Line &line = m_lines[m_groupLine[g]];
        if (line.y + line.height / 2 < middle)
            ++target;
    }
    return target;
}

// Only notes the press; later events settle whether it is a tap or a drag. Another button clears
// m_pressed, so the moves and the release after it are ignored.
void CategoryTreeView::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    m_pressAt = event->position().toPoint();
    m_dragGroup = -1;
    event->accept();
}

void CategoryTreeView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const QPoint at = event->position().toPoint();
    if (m_dragGroup < 0) {
        // Manhattan distance: 3 across and 2 down is 5 and may still be a tap, 4 and 2 is 6 and
        // may start a drag. mouseReleaseEvent() uses the same limit to rule out a tap.
        if ((at - m_pressAt).manhattanLength() < 6 || !m_shown.draggable || m_shown.busy)
            return;
        // The press point decides, not where the finger is now: a drag must begin on a group's
        // handle.
        const Line *line = lineAt(m_pressAt.y());
        if (!line || line->kind != Kind::Group || !handleRect(line->group).contains(m_pressAt))
            return;
        m_dragGroup = line->group;
        // Keeps the finger at the same spot of the row: pressed at 230 on a row at 212 the offset
        // is 18, so with the finger at 300 the row is painted at 282.
        m_dragOffset = m_pressAt.y() - line->y;
    }
    m_dragY = at.y();
    update();
}

void CategoryTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    const QPoint at = event->position().toPoint();
    if (m_dragGroup >= 0) {
        const int from = m_dragGroup;
        // Must be asked before m_dragGroup is cleared, since dropTarget() leaves that group out of
        // its count.
        const int to = dropTarget();
        m_dragGroup = -1;
        update();
        // A drop while a request runs, or during a search, changes nothing.
        if (!m_shown.busy && m_shown.draggable && to != from)
            emit dropped(from, to);
        return;
    }
    if (m_shown.busy || (at - m_pressAt).manhattanLength() >= 6)
        return;
    // The line under the release counts, which near an edge may be the neighbour of the one
    // pressed.
    const Line *line = lineAt(at.y());
    if (!line)
        return;
    switch (line->kind) {
    case Kind::Group:
        if (!handleRect(line->group).contains(at))
            emit tapped(line->group, -1);
        return;
    case Kind::Child:
        for (const int step : {-1, 1}) {
            if (arrowRect(line->group, line->child, step).contains(at)) {
                // A tap on a disabled arrow ends here too, so it is not reported as a tap on the
                // child.
                if (arrowEnabled(line->group, line->child, step))
                    emit arrowTapped(line->group, line->child, step);
                return;
            }
        }
        emit tapped(line->group, line->child);
        return;
    case Kind::AddSub:
        if (addSubRect(line->group).contains(at))
            emit addSubTapped(line->group);
        return;
    }
}

} // namespace velk::office
