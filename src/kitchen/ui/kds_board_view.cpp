/*
 * Draws the kitchen display's order cards in columns and turns mouse input on them into signals.
 * relayout packs the desk's cards into columns and keeps order ids with rectangles in m_placed;
 * painting, hit testing and the rectangle getters read that list and look the order up again by
 * id. rowsOf supplies the dish rows for measuring, hit testing and painting alike, so the three
 * agree. A change of the cards or the station needs a new relayout, since heights and positions
 * come from there.
 */
#include "kitchen/ui/kds_board_view.h"
#include "floor/floor_name.h"

#include "core/numbers/format.h"
#include "i18n/floor_l.h"
#include "i18n/string_table.h"
#include "kit/fonts.h"
#include "kitchen/display/kds_board_layout.h"
#include "kitchen/display/kds_card_timing.h"
#include "kitchen/display/kds_clock_text.h"
#include "kitchen/display/kds_colours.h"
#include "kitchen/display/kds_desk.h"
#include "kitchen/display/kds_rules.h"
#include "kitchen/ui/kds_icons.h"
#include "platform/clock.h"
#include "sync/lenient_json.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

#include <cmath>

namespace velk::kitchen {

namespace lenient = sync::lenient;

namespace {

constexpr int kCardMargin = 4;
constexpr int kDishRow = KdsBoardLayout::kRowHeight;
constexpr int kGuestRowHeight = 22;
constexpr int kLeadWidth = 40;
constexpr int kLeadGap = 10;
constexpr int kCardPad = 8; // inside the card, around the rows
// Width of the bar that marks a dish as not ready yet.
constexpr int kTodoStrip = 7;
// Side of the square that closeRect hits and paintCard draws the icon in.
constexpr int kCloseBox = 36;

// One line of a card. A dish gives a Main row and, where it has them, rows for modifiers, note and
// guest, which all point to the same item.
struct DishRow
{
    enum class Kind { Main, Modifier, Note, Guest };
    Kind kind = Kind::Main;
    // Not owned. Rows are built anew for each use and never stored, so the pointer need not
    // survive a change of the orders.
    const Json *item = nullptr;
    QString lead;
    QString body;
    int height = kDishRow;
};

// "2", "1.5", or the weight with its unit's decimals.
QString quantityText(const Json &item)
{
    const std::optional<double> quantity = lenient::number(item, "quantity");
    // A weighed dish without a quantity is formatted as 1 of its unit.
    if (const std::optional<QString> unit = lenient::text(item, "weightUnit"))
        return formatWeight(*unit, quantity.value_or(1));
    const Json shown = jsonQty(quantity);
    return shown.is_number() ? json::numberText(shown.get<double>()) : QStringLiteral("1");
}

// A missing portion, or one of 1 or more, is a whole dish. Every number below 1 is shown as a
// half, 0.5 and 0.3 alike.
bool isHalf(const Json &item)
{
    const std::optional<double> portion = lenient::number(item, "portion");
    return portion && *portion < 1;
}

QList<DishRow> rowsOf(const Json &order, const std::optional<QString> &station)
{
    QList<DishRow> rows;
    for (const Json *item : KdsRules::kitchenItems(order, station)) {
        rows.append(
            {DishRow::Kind::Main, item, quantityText(*item), floorName(lenient::orNull(*item, "name"))});
        // Modifiers counted by name, first seen first.
        QList<std::pair<QString, int>> modifiers;
        for (const Json &modifier : lenient::list(*item, "modifiers")) {
            const QString name = floorName(lenient::orNull(modifier, "name"));
            // A linear search in a list, where a map would lose the first-seen order: cheese,
            // onion, cheese gives "×2" cheese, then "×1" onion.
            auto it = std::find_if(modifiers.begin(), modifiers.end(),
                                   [&](const auto &m) { return m.first == name; });
            if (it == modifiers.end())
                modifiers.append({name, 1});
            else
                ++it->second;
        }
        for (const auto &[name, count] : modifiers)
            rows.append({DishRow::Kind::Modifier, item, QStringLiteral("×") + QString::number(count), name});
        const QString note = KdsRules::text(*item, "note");
        // The trimmed text only decides whether there is a note; the note itself is shown with its
        // spaces.
        if (!note.trimmed().isEmpty())
            rows.append(
                {DishRow::Kind::Note, item, QString(), QStringLiteral("«") + note + QStringLiteral("»")});
        // Only a missing or null guest is left out, so a guest of 0 still gets its row.
        if (const Json *guest = lenient::member(*item, "guest"); guest && !guest->is_null())
            rows.append({DishRow::Kind::Guest, item, QString(),
                         fmt(floorL().guestNumber, {{QStringLiteral("n"), json::toText(*guest)}}),
                         kGuestRowHeight});
    }
    return rows;
}

// The card's full height: header, padding above and below, and the rows. itemRect, hitAt and
// paintCard start their rows at the header plus one padding and add the same row heights, so a
// change here has to be made there too.
int heightOf(const QList<DishRow> &rows)
{
    int height = KdsBoardView::kHeaderHeight + 2 * kCardPad;
    for (const DishRow &row : rows)
        height += row.height;
    return height;
}

// A state other than these two, an empty one included, gets the fresh colour.
QColor stateColour(const QString &state)
{
    if (state == u"ready")
        return QColor::fromRgba(kdsColour::ready);
    if (state == u"in_progress")
        return QColor::fromRgba(kdsColour::inProgress);
    return QColor::fromRgba(kdsColour::fresh);
}

QFont styled(qreal px, int weight, bool italic = false, bool struck = false)
{
    QFont f = kit::font(px, weight);
    f.setItalic(italic);
    f.setStrikeOut(struck);
    return f;
}

} // namespace

KdsBoardView::KdsBoardView(KdsDesk &desk, QWidget *parent)
    : QWidget(parent)
    , m_desk(desk)
    , m_longPress(new ClockTimer(this))
{
    setObjectName(QStringLiteral("kdsBoard"));
    // Tells Qt that the widget paints all its pixels itself, so no background is drawn for it.
    // paintEvent keeps to this by filling the exposed area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_longPress->setSingleShot(true);
    connect(m_longPress, &ClockTimer::timeout, this, [this] {
        // Pressing another button while the timer runs resets m_pressed, and then there is no dish
        // to hold.
        if (m_pressed.part != Part::Item)
            return;
        // Makes the coming release do nothing, so a hold does not count as a tap as well.
        m_held = true;
        Q_EMIT itemHeld(m_pressed.orderId, m_pressed.itemId);
    });
}

QSize KdsBoardView::sizeHint() const
{
    return {KdsBoardLayout::kColumnWidth, m_height};
}

// Works out columns, card rectangles and the total height. Two measures are taken of each card:
// the estimate decides its column, the height in pixels its place within the column.
void KdsBoardView::relayout()
{
    const QList<const Json *> cards = m_desk.cards();
    const std::optional<QString> &station = m_desk.station();
    // A widget not laid out yet may have no width, and the column count is never asked for less
    // than 1.
    const int width = std::max(this->width(), 1);
    m_columns = KdsBoardLayout::columns(width);
    // Leaves 4 pixels at each side: a width of 808 with 2 columns gives (808 - 8) / 2 = 400 for
    // each, and cards of 392 inside their margins. The column count must not be 0 here.
    const int columnWidth = (width - 8) / m_columns;
    QList<int> estimates;
    estimates.reserve(cards.size());
    QList<int> heights;
    heights.reserve(cards.size());
    for (const Json *order : cards) {
        const QList<const Json *> items = KdsRules::kitchenItems(*order, station);
        estimates.append(KdsBoardLayout::estimate(items));
        heights.append(heightOf(rowsOf(*order, station)));
    }
    const QList<QList<int>> packed = KdsBoardLayout::pack(estimates, m_columns);
    m_placed.clear();
    m_height = 0;
    for (int column = 0; column < packed.size(); ++column) {
        int y = kCardMargin;
        for (int index : packed[column]) {
            const QRect rect(4 + column * columnWidth + kCardMargin, y, columnWidth - 2 * kCardMargin,
                             heights[index]);
            m_placed.append({KdsRules::text(*cards[index], "id"), column, rect});
            // Cards in a column stand 8 apart: one of height 200 at 4 puts the next at 4 + 200 + 8
            // = 212.
            y += heights[index] + 2 * kCardMargin;
        }
        // The tallest column sets the height. An empty board keeps 0, or just the top margin if
        // pack answers empty columns.
        m_height = std::max(m_height, y);
    }
    // This can enlarge the widget and so enter relayout again through resizeEvent. With the same
    // width the second pass sets the same minimum, and it ends there.
    setMinimumHeight(m_height);
    update();
}

QList<QStringList> KdsBoardView::columnsShown() const
{
    // Sized by the column count, so a column without cards shows as an empty list.
    QList<QStringList> out(m_columns);
    for (const Placed &placed : m_placed)
        out[placed.column].append(placed.orderId);
    return out;
}

void KdsBoardView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Column count and card widths follow from the width, so the cards are placed anew.
    relayout();
}

// Mirrors a rectangle for right-to-left layouts: in a width of 800, one at 8 and 100 wide has
// right() 107 and moves to 800 - 107 - 1 = 692, again 8 from its edge. Stored rectangles are left
// to right, and each must pass through here just once, as a second pass would turn it back.
QRect KdsBoardView::place(const QRect &rect) const
{
    if (layoutDirection() != Qt::RightToLeft)
        return rect;
    return {width() - rect.right() - 1, rect.top(), rect.width(), rect.height()};
}

// Null when the order has left the desk since the last relayout, which callers treat as a card
// with nothing to paint or hit. They use the pointer at once and keep only the id.
const Json *KdsBoardView::orderOf(const QString &orderId) const
{
    for (const Json &order : m_desk.orders())
        if (KdsRules::text(order, "id") == orderId)
            return &order;
    return nullptr;
}

// As shown, mirrored where needed; an empty rectangle for an order that is not placed. The two
// getters below answer the same way.
QRect KdsBoardView::cardRect(const QString &orderId) const
{
    for (const Placed &placed : m_placed)
        if (placed.orderId == orderId)
            return place(placed.rect);
    return {};
}

QRect KdsBoardView::headerRect(const QString &orderId) const
{
    for (const Placed &placed : m_placed)
        if (placed.orderId == orderId)
            return place(QRect(placed.rect.topLeft(), QSize(placed.rect.width(), kHeaderHeight)));
    return {};
}

QRect KdsBoardView::closeRect(const QString &orderId) const
{
    // The same geometry as closeBox in paintCard. If one changes alone, the icon and the area that
    // reacts come apart.
    for (const Placed &placed : m_placed)
        if (placed.orderId == orderId)
            return place(QRect(placed.rect.right() - kCloseBox - 4,
                               placed.rect.top() + (kHeaderHeight - kCloseBox) / 2, kCloseBox, kCloseBox));
    return {};
}

QRect KdsBoardView::itemRect(const QString &orderId, const QString &itemId) const
{
    for (const Placed &placed : m_placed) {
        if (placed.orderId != orderId)
            continue;
        const Json *order = orderOf(orderId);
        if (!order)
            return {};
        int y = placed.rect.top() + kHeaderHeight + kCardPad;
        for (const DishRow &row : rowsOf(*order, m_desk.station())) {
            // Only the dish's main row is answered, while hitAt also counts the rows under it as
            // the dish.
            if (row.kind == DishRow::Kind::Main && KdsRules::text(*row.item, "id") == itemId)
                return place(QRect(placed.rect.left(), y, placed.rect.width(), row.height));
            y += row.height;
        }
    }
    return {};
}

KdsBoardView::Hit KdsBoardView::hitAt(const QPoint &point) const
{
    for (const Placed &placed : m_placed) {
        const QRect card = place(placed.rect);
        if (!card.contains(point))
            continue;
        // The close box lies inside the header, so it is tested first; after the header it could
        // not be reached.
        if (closeRect(placed.orderId).contains(point))
            return {Part::Close, placed.orderId, {}};
        if (headerRect(placed.orderId).contains(point))
            return {Part::Header, placed.orderId, {}};
        const Json *order = orderOf(placed.orderId);
        if (!order)
            return {};
        // Every row of a dish (its modifiers, note and guest) counts as the dish.
        int y = placed.rect.top() + kHeaderHeight + kCardPad;
        for (const DishRow &row : rowsOf(*order, m_desk.station())) {
            // Mirroring changes only x, and the card is known to contain the point, so y alone can
            // be compared with the unmirrored rows.
            if (point.y() >= y && point.y() < y + row.height)
                return {Part::Item, placed.orderId, KdsRules::text(*row.item, "id")};
            y += row.height;
        }
        // The point lies in the padding above the first row or below the last.
        return {};
    }
    return {};
}

void KdsBoardView::mousePressEvent(QMouseEvent *event)
{
    // A press of another button clears the hit, which also calls off a left press still under way.
    m_pressed = event->button() == Qt::LeftButton ? hitAt(event->position().toPoint()) : Hit();
    m_held = false;
    if (m_pressed.part == Part::Item)
        m_longPress->start(kLongPressMs);
}

void KdsBoardView::mouseReleaseEvent(QMouseEvent *event)
{
    m_longPress->stop();
    // Cleared before the early returns and before a signal goes out, so no old press is left for a
    // later release.
    const Hit pressed = std::exchange(m_pressed, Hit());
    if (m_held || event->button() != Qt::LeftButton)
        return;
    // A tap counts only when press and release hit the same part of the same order and dish.
    // Comparing ids also drops the tap when a relayout has moved another card under the pointer.
    const Hit released = hitAt(event->position().toPoint());
    if (released.part != pressed.part || released.orderId != pressed.orderId ||
        released.itemId != pressed.itemId)
        return;
    switch (pressed.part) {
    case Part::Item:
        Q_EMIT itemTapped(pressed.orderId, pressed.itemId);
        break;
    case Part::Header:
        Q_EMIT headerTapped(pressed.orderId);
        break;
    case Part::Close:
        Q_EMIT cancelTapped(pressed.orderId);
        break;
    case Part::None:
        break;
    }
}

void KdsBoardView::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(event->rect(), palette().window());
    p.setRenderHint(QPainter::Antialiasing);
    // Read once, so all cards of one paint are timed by the same moment.
    const QDateTime now = Clock::instance().now();
    for (const Placed &placed : m_placed) {
        const QRect card = place(placed.rect);
        if (!card.intersects(event->rect()))
            continue;
        if (const Json *order = orderOf(placed.orderId))
            paintCard(p, *order, placed.rect, now);
    }
}

// Works in left-to-right coordinates throughout and passes each box through place just before
// drawing it. `card` must therefore come in unmirrored, as stored.
void KdsBoardView::paintCard(QPainter &p, const Json &order, const QRect &card, const QDateTime &now) const
{
    const std::optional<QString> &station = m_desk.station();
    const QList<DishRow> rows = rowsOf(order, station);
    const KdsCardTiming timing = KdsCardTiming::of(order, KdsRules::kitchenItems(order, station), now);
    const Qt::Alignment start = Qt::AlignLeft | Qt::AlignVCenter;

    // The card, its header on top.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(kdsColour::card));
    p.drawRoundedRect(place(card), 10, 10);
    const QRect header(card.topLeft(), QSize(card.width(), kHeaderHeight));
    p.setBrush(QColor::fromRgba(timing.colour()));
    {
        QPainterPath path;
        // Rounds only the top corners: a plain rectangle starting 12 lower, past the radius of 10,
        // is joined to the rounded one. Winding fill keeps their overlap filled, where the default
        // odd-even rule would leave it out.
        path.setFillRule(Qt::WindingFill);
        const QRect shown = place(header);
        path.addRoundedRect(shown, 10, 10);
        path.addRect(shown.adjusted(0, 12, 0, 0));
        p.drawPath(path.simplified());
    }
    const QColor ink = timing.darkText ? QColor::fromRgba(kdsColour::dark) : QColor(Qt::white);
    p.setPen(ink);

    // Guests and where the order goes.
    const int guests = int(lenient::integer(order, "guestCount").value_or(1));
    QRect left(header.left() + 8, header.top() + 6, 84, 24);
    p.setFont(kit::iconFont(18));
    p.drawText(place(QRect(left.left(), left.top(), 22, 24)), Qt::AlignCenter,
               QString(QChar(kdsIcon::person)));
    p.setFont(kit::font(15, 600));
    p.drawText(place(QRect(left.left() + 24, left.top(), 60, 24)), start, QString::number(guests));
    char16_t whereIcon = kdsIcon::table;
    QString where;
    const FloorL &t = floorL();
    // A delivery wins over takeaway, and takeaway over the table. A null delivery counts as none,
    // and an order without a table name shows a dash.
    if (const Json *delivery = lenient::member(order, "delivery"); delivery && !delivery->is_null()) {
        whereIcon = kdsIcon::delivery;
        where = t.delivery;
    } else if (lenient::isTrue(order, "takeaway")) {
        whereIcon = kdsIcon::takeaway;
        where = t.takeaway;
    } else {
        where = KdsRules::text(order, "tableName");
        if (where.isEmpty())
            where = QStringLiteral("-");
    }
    const QRect whereRow(left.left(), left.top() + 28, 92, 24);
    p.setFont(kit::iconFont(16));
    p.drawText(place(QRect(whereRow.left(), whereRow.top(), 22, 24)), Qt::AlignCenter,
               QString(QChar(whereIcon)));
    const QFont whereFont = kit::font(13, 500);
    p.setFont(whereFont);
    p.drawText(place(QRect(whereRow.left() + 22, whereRow.top(), 70, 24)), start,
               QFontMetrics(whereFont).elidedText(where, Qt::ElideRight, 70));

    // The number and the waiter, between the place and the clock, which
    // takes the width its figures need.
    const QRect closeBox(header.right() - kCloseBox - 4, header.top() + (kHeaderHeight - kCloseBox) / 2,
                         kCloseBox, kCloseBox);
    const QFont clockFont = kit::font(26, 300);
    const QString clockText = kdsClockText(timing.clockMinutes);
    const int clockWidth = QFontMetrics(clockFont).horizontalAdvance(clockText) + 10;
    // The header is filled from its right end: close box, clock, and then the middle part with
    // what remains, which is kept from going below 0 on a narrow card.
    const QRect clock(closeBox.left() - clockWidth - 2, header.top(), clockWidth, kHeaderHeight);
    const QRect middle(whereRow.right() + 6, header.top() + 6,
                       std::max(0, clock.left() - whereRow.right() - 8), 26);
    p.setFont(kit::iconFont(18));
    p.drawText(place(QRect(middle.left(), middle.top(), 22, 26)), Qt::AlignCenter,
               QString(QChar(kdsIcon::receipt)));
    const QFont numberFont = kit::font(19, 700);
    p.setFont(numberFont);
    const QString number = json::toText(lenient::orNull(order, "number"));
    const bool priority = lenient::isTrue(order, "priority");
    // The receipt icon takes 24 and a priority icon 20: in a middle part 120 wide, a priority
    // order's number gets at most 76 and is elided beyond that. Reserving the 20 first keeps the
    // icon inside the middle part.
    const int numberWidth = std::min(QFontMetrics(numberFont).horizontalAdvance(number) + 2,
                                     std::max(0, middle.width() - 24 - (priority ? 20 : 0)));
    p.drawText(place(QRect(middle.left() + 24, middle.top(), numberWidth, 26)), start,
               QFontMetrics(numberFont).elidedText(number, Qt::ElideRight, numberWidth));
    if (priority) {
        p.setFont(kit::iconFont(18));
        p.drawText(place(QRect(middle.left() + 24 + numberWidth, middle.top(), 20, 26)), Qt::AlignCenter,
                   QString(QChar(kdsIcon::priority)));
    }
    const QString waiter = KdsRules::text(order, "waiterName");
    if (!waiter.isEmpty()) {
        const QRect waiterRow(middle.left(), middle.top() + 28, middle.width(), 22);
        p.setFont(kit::iconFont(15));
        p.drawText(place(QRect(waiterRow.left(), waiterRow.top(), 22, 22)), Qt::AlignCenter,
                   QString(QChar(kdsIcon::waiter)));
        const QFont waiterFont = kit::font(12, 400);
        p.setFont(waiterFont);
        p.drawText(place(QRect(waiterRow.left() + 24, waiterRow.top(), waiterRow.width() - 24, 22)), start,
                   QFontMetrics(waiterFont).elidedText(waiter, Qt::ElideRight, waiterRow.width() - 24));
    }

    // The clock: light figures, read left to right.
    p.setFont(clockFont);
    QTextOption clockOption(Qt::AlignCenter);
    clockOption.setTextDirection(Qt::LeftToRight);
    p.drawText(QRectF(place(clock)), clockText, clockOption);
    p.setFont(kit::iconFont(22));
    p.drawText(place(closeBox), Qt::AlignCenter, QString(QChar(kdsIcon::close)));

    // The dish rows.
    int y = card.top() + kHeaderHeight + kCardPad;
    const int bodyLeft = card.left() + kCardPad + kLeadWidth + kLeadGap;
    // Ends 4 short of the bar at the right: a card from 8 to 399 has its body at 8 + 8 + 40 + 10 =
    // 66, with a width of 399 - 8 - 7 - 4 - 66 = 314.
    const int bodyWidth = card.right() - kCardPad - kTodoStrip - 4 - bodyLeft;
    for (const DishRow &row : rows) {
        const QRect leadBox(card.left() + kCardPad, y + 4, kLeadWidth, row.height - 8);
        const QRect body(bodyLeft, y, bodyWidth, row.height);
        const QString state = KdsRules::prepStatus(*row.item);
        const bool ready = state == u"ready";
        switch (row.kind) {
        case DishRow::Kind::Main: {
            p.setPen(Qt::NoPen);
            // A half dish shows the half circle in place of its quantity. Its colour tells only
            // ready from not ready, so a dish in progress looks like a fresh one here.
            if (isHalf(*row.item)) {
                p.setBrush(Qt::white);
                p.drawRoundedRect(place(leadBox), 6, 6);
                p.setPen(ready ? QColor::fromRgba(kdsColour::ready) : QColor::fromRgba(kdsColour::dark));
                p.setFont(kit::iconFont(24));
                p.drawText(place(leadBox), Qt::AlignCenter, QString(QChar(kdsIcon::halfCircle)));
            } else {
                p.setBrush(stateColour(state));
                p.drawRoundedRect(place(leadBox), 6, 6);
                p.setPen(Qt::white);
                const QFont quantityFont = kit::font(15, 700);
                p.setFont(quantityFont);
                QTextOption option(Qt::AlignCenter);
                option.setTextDirection(Qt::LeftToRight);
                p.drawText(QRectF(place(leadBox)),
                           QFontMetrics(quantityFont).elidedText(row.lead, Qt::ElideRight, kLeadWidth - 2),
                           option);
            }
            // A ready dish is struck through and loses the bar drawn below.
            const QFont nameFont = styled(16, 700, false, ready);
            p.setFont(nameFont);
            p.setPen(ready ? QColor::fromRgba(kdsColour::doneName) : QColor::fromRgba(kdsColour::dark));
            p.drawText(place(body), start,
                       QFontMetrics(nameFont).elidedText(row.body, Qt::ElideRight, body.width()));
            if (!ready) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor::fromRgba(kdsColour::dark));
                // The + 1 is there because right() is the last pixel inside: with right() at 399
                // the bar covers 385 to 391, which leaves the padding of 8.
                p.drawRect(place(
                    QRect(card.right() - kCardPad - kTodoStrip + 1, y + 6, kTodoStrip, row.height - 12)));
            }
            // Drawn after the row's other parts, so the translucent white pales them all while the
            // desk reports the dish in flight. The dish's modifier, note and guest rows are not
            // paled.
            if (m_desk.inFlight(KdsRules::text(*row.item, "id"))) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(255, 255, 255, 120));
                p.drawRect(place(QRect(card.left(), y, card.width(), row.height)));
            }
            break;
        }
        // Modifier rows look the same whatever the state of their dish.
        case DishRow::Kind::Modifier: {
            const QFont grey = styled(14, 400, true);
            p.setFont(grey);
            p.setPen(QColor::fromRgba(kdsColour::doneName));
            QTextOption option(Qt::AlignCenter);
            option.setTextDirection(Qt::LeftToRight);
            p.drawText(QRectF(place(leadBox)), row.lead, option);
            p.drawText(place(body), start,
                       QFontMetrics(grey).elidedText(row.body, Qt::ElideRight, body.width()));
            break;
        }
        case DishRow::Kind::Note: {
            const QColor red = QColor::fromRgba(kdsColour::overdue);
            p.setPen(red);
            p.setFont(kit::iconFont(20));
            // A note has no lead text, so its icon stands in the lead box.
            p.drawText(place(leadBox), Qt::AlignCenter, QString(QChar(kdsIcon::note)));
            const QFont noteFont = styled(14, 500, true);
            p.setFont(noteFont);
            p.drawText(place(body), start,
                       QFontMetrics(noteFont).elidedText(row.body, Qt::ElideRight, body.width()));
            break;
        }
        // The lead box stays empty, and the text still starts at bodyLeft to line up with the rows
        // above.
        case DishRow::Kind::Guest: {
            const QFont small = styled(12, 400, true);
            p.setFont(small);
            p.setPen(QColor::fromRgba(kdsColour::doneName));
            p.drawText(place(body), start,
                       QFontMetrics(small).elidedText(row.body, Qt::ElideRight, body.width()));
            break;
        }
        }
        // The same step as in itemRect and hitAt, which keeps the rows drawn and the rows hit
        // together.
        y += row.height;
    }
}

} // namespace velk::kitchen
