/*
 * Draws the products on one scrolling surface, without a widget for each tile. setData() stores
 * view, settings and pricing, and relayout() turns them into columns, tile size and scroll range.
 * Painting, hit testing and partial updates all go through visibleRange() and tileRect(), so they
 * agree on where a tile is. setCounts() is the cheaper path and repaints only the tiles affected.
 * A changed count also starts a badge pop, which m_popTimer drives until m_popStarted is empty. A
 * position is an index into m_view.products, whose values in turn index the menu's product list.
 */
#include "till/ui/board/product_grid.h"

#include "core/numbers/format.h"
#include "i18n/l.h"
#include "kit/board_pictures.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/screen_log.h"
#include "kit/theme.h"
#include "platform/clock.h"
#include "till/ui/board/board_glyphs.h"
#include "till/ui/board/fit_name.h"
#include "till/ui/board/popping_number.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace velk::till {

namespace {

constexpr int kGap = 1;
// The side of the square that takes a clear tap, larger than the circle drawn in it.
constexpr int kClearTarget = 44;
constexpr QRgb kAmber = 0xFFFFB300;
constexpr QRgb kStopRed = 0xFFE53935;

// Numbers keep their order in a right-to-left line.
QString isolatedLtr(const QString &text)
{
    // Wraps the text in Unicode's left-to-right isolate and its closing mark, so the sign or
    // currency stays on its side of the digits.
    return QChar(0x2066) + text + QChar(0x2069);
}

int sizeIndex(TileSize size)
{
    // relayout() uses the result as an index into tables of three, so a value out of range must
    // not get through.
    return std::clamp(int(size), 0, 2);
}

} // namespace

ProductGrid::ProductGrid(const BoardCallbacks *callbacks, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_callbacks(callbacks)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // paintEvent() fills the background itself.
    viewport()->setAutoFillBackground(false);
    // About 60 steps a second, so a pop of 220 ms gets some 13 of them.
    m_popTimer.setInterval(16);
    connect(&m_popTimer, &QTimer::timeout, this, [this] {
        const qint64 now = Clock::instance().monotonicMs();
        // Copied before finished pops are erased. Their tiles need one more repaint at scale 1.0,
        // or the badge would stay at the size of its last step.
        const QHash<QString, qint64> popping = m_popStarted;
        for (auto it = m_popStarted.begin(); it != m_popStarted.end();) {
            if (now - it.value() >= PoppingNumber::kDurationMs)
                it = m_popStarted.erase(it);
            else
                ++it;
        }
        // takeCounts() starts the timer again with the next pop.
        if (m_popStarted.isEmpty())
            m_popTimer.stop();
        // The popping badges, and those that just came to rest.
        updateTiles([&](const MenuProduct &product) {
            return popping.contains(product.id) || m_popStarted.contains(product.id);
        });
    });
    // The address is not looked at, since more than one tile may show the same picture; the whole
    // viewport is repainted.
    connect(&BoardPictures::instance(), &BoardPictures::settled, viewport(),
            [this] { viewport()->update(); });
}

void ProductGrid::setData(const BoardView &view, const QHash<QString, int> &counts, const Settings &settings)
{
    // Has to come before m_view is replaced: takeCounts() sees from the old view whether a menu
    // was already showing. The other way round, the counts of the first view would all pop.
    takeCounts(counts);
    m_view = view;
    m_settings = settings;
    // One time for all tiles, so that no two of them are priced on different sides of a rule's
    // start.
    m_pricing = {.menu = view.menu ? view.menu->snapshot() : nullptr,
                 .at = Clock::instance().now().toLocalTime()};
    relayout();
    viewport()->update();
    logProducts();
}

void ProductGrid::setCounts(const QHash<QString, int> &counts)
{
    // takeCounts() overwrites m_counts, so the old state is copied first to compare against.
    const QHash<QString, int> before = m_counts;
    const PricingContext pricedBefore = m_pricing;
    takeCounts(counts);
    m_pricing.at = Clock::instance().now().toLocalTime();
    // The tiles whose count or price (a price rule may have begun) changed.
    updateTiles([&](const MenuProduct &product) {
        // A product missing from a hash reads as 0, so missing and 0 count as equal. Prices are
        // worked out at the old and the new time, but only while they are shown.
        return before.value(product.id) != m_counts.value(product.id) ||
               (m_settings.showPrices && pricedBefore.priceOf(product) != m_pricing.priceOf(product));
    });
}

void ProductGrid::takeCounts(const QHash<QString, int> &counts)
{
    // Monotonic time, so setting the system clock cannot stretch or skip a pop.
    const qint64 now = Clock::instance().monotonicMs();
    // Counts already there when the board first shows do not pop.
    for (auto it = counts.begin(); it != counts.end() && m_view.menu; ++it) {
        // A new change in the middle of a pop replaces its start time and the pop begins again. A
        // product that dropped out of the counts is not visited, and it has no badge left to pop.
        if (m_counts.value(it.key()) != it.value())
            m_popStarted.insert(it.key(), now);
    }
    // Starting a running timer would reset its interval, and quick taps could then hold back the
    // next step.
    if (!m_popStarted.isEmpty() && !m_popTimer.isActive())
        m_popTimer.start();
    m_counts = counts;
}

void ProductGrid::logProducts()
{
    // What the board offers, for support logs and the end-to-end roads.
    if (!lcScreen().isInfoEnabled() || !m_view.menu)
        return;
    QStringList names;
    for (int index : m_view.products) {
        const QString label = m_view.menu->menu().products.at(index).label();
        names.append(m_view.menu->isStopped(index) ? label + QStringLiteral(" (stopped)") : label);
    }
    if (const QString said = names.join(QStringLiteral(" | ")); said != m_loggedProducts) {
        m_loggedProducts = said;
        qCInfo(lcScreen).noquote() << "till board:" << said;
    }
}

void ProductGrid::relayout()
{
    const int index = sizeIndex(m_settings.tileSize);
    static constexpr int kMaxWidth[] = {140, 170, 210};
    static constexpr int kPlain[] = {92, 104, 128};
    static constexpr int kPictured[] = {130, 150, 180};
    // Narrower tiles on a narrow board let more columns fit.
    const int maxWidth = kMaxWidth[index] - (m_settings.narrow ? 20 : 0);
    // Without prices each tile is 18 px lower.
    m_tileHeight = (m_view.anyPicture ? kPictured[index] : kPlain[index]) - (m_settings.showPrices ? 0 : 18);
    const int width = std::max(1, viewport()->width());
    // Rounded up, so tiles come out no wider than maxWidth: 800 px at 170 gives 800 / 171 = 4.7,
    // hence 5 columns of 159.2 px. The width stays fractional here and is rounded in tileRect().
    m_columns = std::max(1, int(std::ceil(double(width) / (maxWidth + kGap))));
    m_tileWidth = (width - (m_columns - 1) * kGap) / double(m_columns);
    // Rounded up as well: 11 products in 5 columns need 3 rows.
    const int rows = (int(m_view.products.size()) + m_columns - 1) / m_columns;
    const int content = rows > 0 ? rows * m_tileHeight + (rows - 1) * kGap : 0;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(m_tileHeight / 2);
    // The scroll bar pulls its value into the new range, so the position survives wherever it
    // still fits.
    verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
}

std::pair<int, int> ProductGrid::visibleRange() const
{
    const int pitch = m_tileHeight + kGap;
    // The pitch is a divisor below, so zero has to leave here.
    if (pitch <= 0 || m_view.products.isEmpty())
        return {0, 0};
    const int top = verticalScrollBar()->value();
    const int firstRow = top / pitch;
    const int lastRow = (top + viewport()->height()) / pitch;
    const int count = int(m_view.products.size());
    // The end is exclusive and includes rows that are partly visible. With a pitch of 105, 5
    // columns, a scroll value of 210 and a height of 400, rows 2 to 5 give positions 10 up to 30,
    // cut to the number of products.
    return {std::min(count, firstRow * m_columns), std::min(count, (lastRow + 1) * m_columns)};
}

QRect ProductGrid::tileRect(int position) const
{
    const int row = position / m_columns;
    const int column = position % m_columns;
    // Both edges are rounded from the exact position instead of adding up a rounded width. Five
    // columns of 159.2 px then end exactly at 800, where five of 159 would end at 799, and the gap
    // between neighbours stays 1 px.
    const int left = int(std::lround(column * (m_tileWidth + kGap)));
    const int right = int(std::lround((column + 1) * (m_tileWidth + kGap) - kGap));
    const QRect box(left, row * (m_tileHeight + kGap) - verticalScrollBar()->value(), right - left,
                    m_tileHeight);
    return QStyle::visualRect(layoutDirection(), viewport()->rect(), box);
}

QRect ProductGrid::clearRect(int position) const
{
    const QRect box = tileRect(position);
    // QRect::right() is the last pixel inside the box, hence the + 1.
    const QRect topRight(box.right() - kClearTarget + 1, box.top(), kClearTarget, kClearTarget);
    return layoutDirection() == Qt::RightToLeft ? QRect(box.left(), box.top(), kClearTarget, kClearTarget)
                                                : topRight;
}

double ProductGrid::badgeScale(const QString &productId) const
{
    const auto started = m_popStarted.constFind(productId);
    if (started == m_popStarted.constEnd())
        return 1.0;
    // Can exceed 1 before the timer has removed a finished pop; scaleAt() then returns 1.0.
    const double t = double(Clock::instance().monotonicMs() - *started) / PoppingNumber::kDurationMs;
    return PoppingNumber::scaleAt(t);
}

int ProductGrid::positionAt(const QPoint &point) const
{
    const auto [first, last] = visibleRange();
    for (int position = first; position < last; ++position) {
        if (tileRect(position).contains(point))
            return position;
    }
    // Also the answer for a point in the gap between tiles.
    return -1;
}

void ProductGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The number of columns depends on the viewport's width.
    relayout();
}

void ProductGrid::scrollContentsBy(int, int)
{
    // Once the content moves, another tile may lie under the finger. Dropping the press makes the
    // release do nothing, so a scroll does not add a product.
    m_pressed = -1;
    viewport()->update();
}

void ProductGrid::mousePressEvent(QMouseEvent *event)
{
    // Another button, or a press outside the tiles, leaves -1. The old and the new tile are both
    // repainted, one to lose the overlay and one to gain it.
    const int before = std::exchange(
        m_pressed, event->button() == Qt::LeftButton ? positionAt(event->position().toPoint()) : -1);
    updateTile(before);
    updateTile(m_pressed);
}

void ProductGrid::updateTile(int position)
{
    // The -1 for no tile is sorted out here, so callers can pass any position they hold.
    if (position >= 0)
        viewport()->update(tileRect(position));
}

void ProductGrid::mouseReleaseEvent(QMouseEvent *event)
{
    // Forgotten before any callback runs, and on every way out of this method.
    const int pressed = std::exchange(m_pressed, -1);
    updateTile(pressed);
    const QPoint point = event->position().toPoint();
    // A press counts only if it is released on the same tile; sliding off cancels it.
    if (pressed < 0 || positionAt(point) != pressed)
        return;
    const MenuProduct &product = m_view.menu->menu().products.at(m_view.products.at(pressed));
    // The corner clears only when the product is in the order, which is when its button is drawn.
    // At a count of 0 a tap there adds the product like the rest of the tile.
    if (m_counts.value(product.id) >= 1 && clearRect(pressed).contains(point)) {
        if (m_callbacks->clearProduct)
            m_callbacks->clearProduct(product.id);
        return;
    }
    // Stopped products too: the till's add road says why it refuses.
    if (m_callbacks->tapProduct)
        m_callbacks->tapProduct(product);
}

void ProductGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    // Stays visible in the gaps, where it forms the lines between tiles.
    painter.fillRect(event->rect(), rgba(palette::tillPage));
    // Returning here also keeps an empty view away from paintTile(), which uses the menu without
    // checking for null.
    if (m_view.products.isEmpty()) {
        painter.setFont(kit::font(15));
        painter.setPen(rgba(palette::officeSecondary));
        painter.drawText(viewport()->rect().adjusted(24, 0, -24, 0), Qt::AlignCenter | Qt::TextWordWrap,
                         m_view.searching ? l().menuNothingFound : l().emptyGroup);
        return;
    }
    // Only the tiles under the region asked for: a count that changed
    // repaints its own tile, not the screen of them.
    const auto [first, last] = visibleRange();
    for (int position = first; position < last; ++position) {
        const QRect box = tileRect(position);
        if (event->region().intersects(box))
            paintTile(painter, position, box);
    }
}

void ProductGrid::updateTiles(const std::function<bool(const MenuProduct &)> &changed)
{
    if (!m_view.menu)
        return;
    const QList<MenuProduct> &products = m_view.menu->menu().products;
    const auto [first, last] = visibleRange();
    for (int position = first; position < last; ++position) {
        // Tiles scrolled out of view can be skipped, because they are painted from the current
        // state when they come back.
        if (changed(products.at(m_view.products.at(position))))
            viewport()->update(tileRect(position));
    }
}

void ProductGrid::paintTile(QPainter &painter, int position, const QRect &box)
{
    const BoardMenu &board = *m_view.menu;
    const int index = m_view.products.at(position);
    const MenuProduct &product = board.menu().products.at(index);
    const QColor fill = board.productColour(index);
    const QColor ink = tileTextOn(fill);
    const int count = m_counts.value(product.id);
    const bool stopped = board.isStopped(index);
    const double scale = kit::TextScale::instance().value();
    const bool rtl = layoutDirection() == Qt::RightToLeft;

    painter.save();
    // Keeps a long label or a popping badge from spilling onto a neighbour that may not be
    // repainted this time.
    painter.setClipRect(box);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(box, fill);

    // The bottom row: price, options mark, count badge.
    const int rowHeight = m_settings.showPrices || count >= 1 || product.needsChoice() ? 30 : 0;
    QRectF textArea = QRectF(box).adjusted(6, 4, -6, -4 - rowHeight);
    if (product.image) {
        // The upper half is set aside for the picture even before it is ready, so the label does
        // not jump when the picture arrives.
        const qreal pictureHeight = box.height() * 0.5;
        const QRectF pictureBox(box.left(), box.top(), box.width(), pictureHeight);
        if (BoardPictures::instance().state(*product.image) == BoardPictures::State::Ready) {
            const QImage picture = BoardPictures::instance().image(*product.image);
            const QImage cover = picture.scaled(pictureBox.size().toSize(), Qt::KeepAspectRatioByExpanding,
                                                Qt::SmoothTransformation);
            painter.save();
            // The scaled picture covers its box and may overhang it. This clip replaces the
            // tile's, which the restore below brings back.
            painter.setClipRect(pictureBox);
            painter.drawImage(QPointF(pictureBox.center().x() - cover.width() / 2.0,
                                      pictureBox.center().y() - cover.height() / 2.0),
                              cover);
            painter.restore();
        }
        textArea.setTop(box.top() + pictureHeight + 2);
    } else if (count >= 1) {
        // The clear button's corner stays free.
        textArea.adjust(rtl ? 36 : 0, 0, rtl ? 0 : -36, 0);
    }
    // A label below a picture gets two lines at most, since only half the tile is left.
    FitName::fit(painter, textArea, product.label(), product.image ? 2 : 3, ink, 16, 12, 700, scale);

    if (rowHeight > 0) {
        const QRectF row(box.left() + 8, box.bottom() - rowHeight - 2, box.width() - 16, rowHeight);
        // Alone, the price is centred in the row; next to a badge or a mark it moves to the
        // leading edge.
        const bool spread = count >= 1 || product.needsChoice();
        qreal end = row.right(); // the row fills from its end
        // Hands out room from the trailing end and moves `end` past it with a 6 px gap: a 40 px
        // badge in a row ending at 150 takes 110 to 150 and leaves `end` at 104. The bookkeeping
        // stays left to right; only the returned box is mirrored about the row's centre.
        auto placeEnd = [&](qreal w) {
            const QRectF logical(end - w, row.top(), w, row.height());
            end -= w + 6;
            return rtl ? QRectF(2 * row.center().x() - logical.right(), logical.top(), w, logical.height())
                       : logical;
        };
        // The badge takes the place of the options mark, so the two are not shown together.
        if (count >= 1) {
            const QFont badgeFont = kit::font(18, 800);
            const QString text = isolatedLtr(u'×' + QString::number(count));
            const qreal w = QFontMetricsF(badgeFont).horizontalAdvance(text) + 14;
            const QRectF chip = placeEnd(w).adjusted(0, 2, 0, -2);
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            painter.drawRoundedRect(chip, chip.height() / 2, chip.height() / 2);
            painter.save();
            const double pop = badgeScale(product.id);
            // With the origin at the chip's centre the number grows and shrinks in place. The chip
            // is already drawn and keeps its size.
            painter.translate(chip.center());
            painter.scale(pop, pop);
            painter.setFont(badgeFont);
            painter.setPen(fill);
            painter.drawText(QRectF(-chip.width() / 2, -chip.height() / 2, chip.width(), chip.height()),
                             Qt::AlignCenter, text);
            painter.restore();
        } else if (product.needsChoice()) {
            painter.setFont(kit::iconFont(18));
            painter.setPen(ink);
            painter.drawText(placeEnd(20), Qt::AlignCenter, QString(glyphs::tune));
        }
        if (m_settings.showPrices) {
            const QString price = isolatedLtr(formatMoney(m_pricing.priceOf(product)));
            QFont priceFont = kit::font(15, 600);
            const qreal room = spread ? end - row.left() : row.width();
            const qreal natural = QFontMetricsF(priceFont).horizontalAdvance(price);
            // Shrinks the price in proportion instead of cutting digits off: at 20 px, a price 80
            // px wide with room for 60 is set to 15 px. It stops at 6 px.
            if (natural > room && room > 0)
                priceFont.setPixelSize(std::max(6, int(priceFont.pixelSize() * room / natural)));
            painter.setFont(priceFont);
            painter.setPen(ink);
            // The room can turn negative beside a wide badge, which would make an inverted box.
            const QRectF logical(row.left(), row.top(), std::max<qreal>(0, room), row.height());
            const QRectF at = rtl ? QRectF(2 * row.center().x() - logical.right(), logical.top(),
                                           logical.width(), logical.height())
                                  : logical;
            painter.drawText(at, Qt::AlignVCenter | (spread ? Qt::AlignLeading : Qt::AlignHCenter), price);
        }
    }

    // Overlays.
    if (count >= 1) {
        painter.setPen(QPen(ink, 3));
        painter.setBrush(Qt::NoBrush);
        // Inset by half the pen's width, so the clip does not cut into the frame.
        painter.drawRect(QRectF(box).adjusted(1.5, 1.5, -1.5, -1.5));
        const QRectF target = clearRect(position);
        // The circle is 32 px across in a 44 px target, which leaves 6 px around it that still
        // take the tap.
        const QRectF circle(target.center().x() - 16, target.center().y() - 16, 32, 32);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x1C, 0x1C, 0x1E, 230));
        painter.drawEllipse(circle);
        painter.setFont(kit::iconFont(20));
        painter.setPen(Qt::white);
        painter.drawText(circle, Qt::AlignCenter, QString(kit::icon::close));
    }
    if (!product.missingComponents.isEmpty() && !stopped) {
        // The leading top corner, opposite the clear button, so both can be seen together.
        const QRect corner =
            QStyle::visualRect(layoutDirection(), box, QRect(box.left() + 4, box.top() + 4, 22, 22));
        painter.setFont(kit::iconFont(20));
        painter.setPen(rgba(kAmber));
        painter.drawText(corner, Qt::AlignCenter, QString(glyphs::warning));
    }
    if (stopped) {
        // Drawn over everything so far, so label, price and badge are dimmed while the chip that
        // follows stays bright.
        painter.fillRect(box, QColor(0, 0, 0, 158));
        const QFont chipFont = kit::font(14, 800);
        const QString stop = l().stop;
        const qreal w = QFontMetricsF(chipFont).horizontalAdvance(stop) + 20;
        const QRectF chip(box.center().x() - w / 2, box.center().y() - 13, w, 26);
        painter.setPen(Qt::NoPen);
        painter.setBrush(rgba(kStopRed));
        painter.drawRoundedRect(chip, 13, 13);
        painter.setFont(chipFont);
        painter.setPen(Qt::white);
        painter.drawText(chip, Qt::AlignCenter, stop);
    }
    // Comes last, so that the press also shows on a stopped tile.
    if (position == m_pressed)
        painter.fillRect(box, pressOverlay().first);
    painter.restore();
}

} // namespace velk::till
