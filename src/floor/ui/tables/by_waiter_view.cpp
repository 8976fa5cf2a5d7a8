/*
 * Shows a rail of waiter tiles and, beside it, the order cards of one section or a notice that
 * there are none. setData chooses the section in m_shown, refills the reused tiles and cards,
 * renews the taps and calls place(), which a resize repeats alone. A click on a tile does not
 * change m_shown: it reports the waiter's id through onWaiter, and the view follows when data with
 * another selectedWaiter comes in.
 */
#include "floor/ui/tables/by_waiter_view.h"

#include "core/numbers/format.h"
#include "core/numbers/money_text.h"
#include "floor/tables_rules.h"
#include "floor/ui/tables/empty_state.h"
#include "floor/ui/tables/order_card.h"
#include "floor/ui/tables/waiter_tile.h"
#include "i18n/floor_l.h"
#include "sync/lenient_json.h"

#include <QDateTime>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace velk::floor {

namespace {

constexpr int kBwGap = 8;
constexpr int kBwMargin = 12;
constexpr int kBwTileHeight = 72;
constexpr int kBwCardWidth = 260;

QScrollArea *bwScroller(QWidget *content, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(false);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    // The scroll area takes ownership of the content here; place() has to give it its size.
    scroll->setWidget(content);
    return scroll;
}

// Builds what one card shows from its row. `known` tells whether the row's table is in the map,
// and `table` is written just in that case, so the caller must check `known` first.
OrderCard::Data bwCardData(const Json &row, const TablesListData &data, bool &known, MenuTable &table)
{
    const QString tableId = lenient::text(row, "tableId").value_or(QString());
    const auto found = data.tables.constFind(tableId);
    known = found != data.tables.cend();
    if (known)
        table = *found;
    OrderCard::Data card;
    card.name = known ? found->name : QStringLiteral("?");
    card.colour = listBusyColor(row);
    card.onColour = onBusy(card.colour);
    if (const std::optional<QString> opened = lenient::text(row, "openedAt")) {
        const QDateTime at = QDateTime::fromString(*opened, Qt::ISODateWithMs);
        // A missing or unreadable opening time leaves the card's time empty.
        if (at.isValid())
            card.time = at.toLocalTime().toString(QStringLiteral("HH:mm"));
    }
    for (const Json &item : lenient::list(row, "items")) {
        // An item without a name still gets its line, and one without a quantity counts as 1.
        const Json *name = lenient::member(item, "name");
        card.items.append({name ? itemDisplayName(*name, data.receiptLanguage) : QString(),
                           formatQty(lenient::number(item, "quantity").value_or(1))});
    }
    card.total = formatMoneyWithCurrency(lenient::money(row, "total"), data.currency);
    card.tappable = known;
    return card;
}

} // namespace

ByWaiterView::ByWaiterView(QWidget *parent)
    : QWidget(parent)
{
    m_railContent = new QWidget;
    m_railScroll = bwScroller(m_railContent, this);
    m_cardContent = new QWidget;
    m_cardScroll = bwScroller(m_cardContent, this);
    m_empty = floorEmptyState(floorL().waiterHasNoTables, this);
}

QWidget *ByWaiterView::rail() const
{
    return m_railScroll;
}

QList<OrderCard *> ByWaiterView::cards() const
{
    // Catches the empty list, where m_shown is 0 and there is no section 0.
    if (m_shown >= m_data.sections.size())
        return {};
    return m_cards.mid(0, m_data.sections[m_shown].rows.size());
}

void ByWaiterView::setData(TablesListData data)
{
    m_data = std::move(data);
    const QList<WaiterSection> &sections = m_data.sections;
    // Reset first, as the old index may lie past the new list; it stays 0 when no section matches.
    m_shown = 0;
    for (qsizetype i = 0; i < sections.size(); ++i) {
        if (sections[i].id == m_data.selectedWaiter) {
            m_shown = i;
            break;
        }
    }
    while (m_tiles.size() < sections.size()) {
        auto *tile = new WaiterTile(m_railContent);
        const qsizetype index = m_tiles.size();
        connect(tile, &QAbstractButton::clicked, this, [this, index] {
            if (index < m_data.sections.size() && m_data.onWaiter)
                m_data.onWaiter(m_data.sections[index].id);
        });
        tile->show();
        m_tiles.append(tile);
    }
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        m_tiles[i]->setVisible(i < sections.size());
        if (i < sections.size())
            m_tiles[i]->setData(int(sections[i].rows.size()), sections[i].name,
                                formatMoneyWithCurrency(sections[i].total, m_data.currency), i == m_shown);
    }

    // With no sections, m_shown does not point at one and must not be used as an index.
    const QList<const Json *> rows = sections.isEmpty() ? QList<const Json *>() : sections[m_shown].rows;
    while (m_cards.size() < rows.size()) {
        auto *card = new OrderCard(m_cardContent);
        const qsizetype index = m_cards.size();
        connect(card, &QAbstractButton::clicked, this, [this, index] {
            if (index < m_cardTaps.size() && m_cardTaps[index]) {
                // Copied before the call, since the tap may lead to setData, which replaces this
                // entry while the function is still running.
                const auto tap = m_cardTaps[index];
                tap();
            }
        });
        m_cards.append(card);
    }
    m_cardTaps.resize(m_cards.size());
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        const bool used = i < rows.size();
        m_cards[i]->setVisible(used);
        // Cleared for the hidden cards as well, so neither they nor a card with an unknown table
        // keep the tap of earlier data.
        m_cardTaps[i] = {};
        if (!used)
            continue;
        bool known = false;
        MenuTable table;
        m_cards[i]->setData(bwCardData(*rows[i], m_data, known, table));
        // Holds its own copy of the table, so it does not depend on the map or on this loop's
        // variable.
        if (known)
            m_cardTaps[i] = [this, table] {
                if (m_data.onTable)
                    m_data.onTable(table);
            };
    }
    // One of the two is shown, and place() gives both the same rectangle.
    m_cardScroll->setVisible(!rows.isEmpty());
    m_empty->setVisible(rows.isEmpty());
    place();
}

void ByWaiterView::place()
{
    const int column = WaiterSection::columnWidth(width());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int railLeft = rtl ? width() - column : 0;
    m_railScroll->setGeometry(railLeft, 0, column, height());
    const int railInner = column - 2 * kBwGap;
    int y = kBwGap;
    for (qsizetype i = 0; i < m_data.sections.size(); ++i) {
        m_tiles[i]->setGeometry(kBwGap, y, railInner, kBwTileHeight);
        y += kBwTileHeight + kBwGap;
    }
    // The height includes the gap below the last tile: three tiles give 8 + 3 * 80 = 248.
    m_railContent->resize(column, y);

    const QRect rest(rtl ? 0 : column, 0, width() - column, height());
    m_cardScroll->setGeometry(rest);
    m_empty->setGeometry(rest);
    // The scroll bar's width is taken off whether it shows or not, so the cards do not change
    // width when it appears.
    const int inner =
        std::max(1, rest.width() - 2 * kBwMargin - m_cardScroll->verticalScrollBar()->sizeHint().width());
    // Rounds up, which makes kBwCardWidth the widest a card gets when there is room for one: an
    // inner width of 796 gives 3 cards of 260, and 800 gives 4 of 194.
    const int perLine = std::max(1, (inner + kBwGap + kBwCardWidth + kBwGap - 1) / (kBwCardWidth + kBwGap));
    const double cardWidth = (inner - (perLine - 1) * double(kBwGap)) / perLine;
    const int cardHeight = OrderCard::cardHeight();
    const qsizetype count = cards().size();
    for (qsizetype i = 0; i < count; ++i) {
        const int line = int(i / perLine);
        const int place = int(i % perLine);
        // Edges are cut from exact positions, so the line ends flush: an inner width of 801 makes
        // cards of 194, 194, 194 and 195.
        const int left = kBwMargin + int(place * (cardWidth + kBwGap));
        const int right = kBwMargin + int(place * (cardWidth + kBwGap) + cardWidth);
        const QRect box(left, kBwMargin + line * (cardHeight + kBwGap), right - left, cardHeight);
        m_cards[i]->setGeometry(
            rtl ? QRect(rest.width() - box.right() - 1, box.top(), box.width(), box.height()) : box);
    }
    // Rounds up, so 5 cards at 4 per line take 2 lines. With no cards it is 0, and the max below
    // keeps the gaps from going negative.
    const int lines = int((count + perLine - 1) / perLine);
    m_cardContent->resize(rest.width(), 2 * kBwMargin + lines * cardHeight + std::max(0, lines - 1) * kBwGap);
}

void ByWaiterView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

} // namespace velk::floor
