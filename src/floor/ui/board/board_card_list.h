#pragma once

#include "floor/board/board_card.h"
#include "kit/screen_namespaces.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace velk::floor {

class BoardCardView;

// A column of board cards that keeps its card widgets from one repaint to
// the next: the first cards take the new ones where they stand, and only a
// longer list makes more.
class BoardCardList : public QWidget
{
    Q_OBJECT
public:
    explicit BoardCardList(QWidget *parent = nullptr);

    void setCards(QList<BoardCard> cards);
    // The cards shown, in order.
    QList<BoardCardView *> views() const;

private:
    QVBoxLayout *m_column;
    QList<BoardCardView *> m_views;
    int m_shown = 0;
};

} // namespace velk::floor
