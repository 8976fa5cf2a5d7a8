/*
 * Keeps a pool of card views that only grows: setCards fills it from the front, and m_shown says
 * how many of the first views are in use, which is what views() returns.
 */
#include "floor/ui/board/board_card_list.h"

#include "floor/ui/board/board_card_view.h"

#include <QVBoxLayout>

namespace velk::floor {

BoardCardList::BoardCardList(QWidget *parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(10);
}

void BoardCardList::setCards(QList<BoardCard> cards)
{
    while (m_views.size() < cards.size()) {
        auto *view = new BoardCardView;
        m_column->addWidget(view);
        m_views.append(view);
    }
    for (qsizetype i = 0; i < cards.size(); ++i) {
        m_views[i]->setCard(std::move(cards[i]));
        m_views[i]->show();
    }
    // Hidden widgets take no room in the layout; they keep their old card until they are needed
    // again.
    for (qsizetype i = cards.size(); i < m_views.size(); ++i)
        m_views[i]->hide();
    m_shown = int(cards.size());
    setVisible(m_shown > 0);
}

QList<BoardCardView *> BoardCardList::views() const
{
    return m_views.mid(0, m_shown);
}

} // namespace velk::floor
