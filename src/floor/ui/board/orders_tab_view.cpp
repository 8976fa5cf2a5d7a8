/*
 * Stacks the sections of the orders tab in one column without gaps and fills them from an
 * OrdersBoard. The constructor makes each heading, notice, card list and table once and hands the
 * two tap callbacks to the tables. showBoard then sets texts, rows and visibility on those same
 * widgets. No board data is held in a member here, so a change in the board shows only after
 * another showBoard.
 */
#include "floor/ui/board/orders_tab_view.h"

#include "floor/board/board_colours.h"
#include "floor/board/orders_board.h"
#include "floor/ui/board/active_orders_table.h"
#include "floor/ui/board/board_card_list.h"
#include "floor/ui/board/board_notice_view.h"
#include "floor/ui/board/unpaid_checks_table.h"
#include "i18n/orders_l.h"
#include "i18n/string_table.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velk::floor {

// No section is given a parent in the initialiser list; adding it to the column, this widget's own
// layout, makes it a child, to be shown and deleted with the view.
OrdersTabView::OrdersTabView(std::function<void(const Json &)> openOrder,
                             std::function<void(const Json &)> openCheck, QWidget *parent)
    : QWidget(parent)
    , m_rejectedHeading(boardSectionLabel())
    , m_rejected(new BoardCardList)
    , m_pendingHeading(boardSectionLabel())
    , m_pendingNotice(new BoardNoticeView)
    , m_pending(new BoardCardList)
    , m_activeHeading(boardSectionLabel())
    , m_active(new ActiveOrdersTable(std::move(openOrder)))
    , m_unpaidHeading(boardSectionLabel())
    , m_unpaidNotice(new BoardNoticeView)
    , m_unpaidTable(new UnpaidChecksTable(std::move(openCheck)))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_rejected->setObjectName(QStringLiteral("rejectedCards"));
    m_pending->setObjectName(QStringLiteral("pendingCards"));
    column->addWidget(m_rejectedHeading);
    column->addWidget(m_rejected);
    column->addWidget(m_pendingHeading);
    column->addWidget(m_pendingNotice);
    column->addWidget(m_pending);
    column->addWidget(m_activeHeading);
    column->addWidget(m_active);
    column->addWidget(m_unpaidHeading);
    column->addWidget(m_unpaidNotice);
    column->addWidget(m_unpaidTable);
}

void OrdersTabView::showBoard(const OrdersBoard &board)
{
    const OrdersL &t = ordersL();
    const QList<BoardCard> rejected = board.rejectedCards();
    m_rejectedHeading->setText(t.rejectedSection);
    m_rejectedHeading->setVisible(!rejected.isEmpty());
    // The card list is emptied rather than hidden; only its heading is switched off here.
    m_rejected->setCards(rejected);

    const int pending = board.pendingCount();
    m_pendingHeading->setText(fmt(t.pendingSection, {{QStringLiteral("n"), QString::number(pending)}}));
    m_pendingNotice->setNotice({QChar(boardIcon::scheduleSend), boardColour::grey, t.pendingNotice});
    m_pendingHeading->setVisible(pending > 0);
    m_pendingNotice->setVisible(pending > 0);
    // With nothing pending an empty list is set, so cards from an earlier repaint don't linger.
    m_pending->setCards(pending > 0 ? board.pendingCards() : QList<BoardCard>());

    m_activeHeading->setText(t.activeSection);
    // No value and an empty list both clear the rows and hide the table, while the active heading
    // is left showing. The test of `orders` must come before the dereference.
    const std::optional<QList<Json>> orders = board.orders();
    m_active->setRows(orders.value_or(QList<Json>()), board.text());
    m_active->setVisible(orders && !orders->isEmpty());

    // One flag drives heading, notice and table, so they come and go together.
    const bool unpaid = !board.unpaid().isEmpty();
    m_unpaidHeading->setText(t.unpaidSection);
    m_unpaidNotice->setNotice({QChar(boardIcon::info), boardColour::yellow, t.unpaidNotice});
    m_unpaidHeading->setVisible(unpaid);
    m_unpaidNotice->setVisible(unpaid);
    m_unpaidTable->setChecks(board.unpaid(), board.text());
    m_unpaidTable->setVisible(unpaid);
}

} // namespace velk::floor
