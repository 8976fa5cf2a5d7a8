#pragma once

#include "floor/ui/tables/tables_list_data.h"
#include "kit/screen_namespaces.h"

#include <QWidget>

class QLabel;
class QScrollArea;

namespace velk::floor {

class OrderCard;
class WaiterTile;

// "Официанты": every waiter in a rail, and the shown waiter's tables as
// cards with their items; the signed-in user's section when the selected
// waiter has no tables (any more).
class ByWaiterView : public QWidget
{
    Q_OBJECT
public:
    explicit ByWaiterView(QWidget *parent = nullptr);

    void setData(TablesListData data);
    // The section shown: the selected waiter's, else the first.
    qsizetype shownSection() const { return m_shown; }
    QList<WaiterTile *> waiterTiles() const { return m_tiles.mid(0, m_data.sections.size()); }
    QList<OrderCard *> cards() const;
    QLabel *emptyText() const { return m_empty; }
    QWidget *rail() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    TablesListData m_data;
    qsizetype m_shown = 0;
    QScrollArea *m_railScroll = nullptr;
    QWidget *m_railContent = nullptr;
    QList<WaiterTile *> m_tiles;
    QScrollArea *m_cardScroll = nullptr;
    QWidget *m_cardContent = nullptr;
    QList<OrderCard *> m_cards;
    QList<std::function<void()>> m_cardTaps;
    QLabel *m_empty = nullptr;
};

} // namespace velk::floor
