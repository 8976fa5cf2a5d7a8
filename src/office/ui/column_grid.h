#pragma once

#include "kit/screen_namespaces.h"
#include "office/column_layout.h"
#include "office/tile_group.h"

#include <QList>
#include <QWidget>

#include <optional>

class QScrollArea;

namespace velk::office {

class GroupColumnCard;
class GroupGrid;

// The tile groups of the office home and the till's tools, spread over as
// many columns as the width allows (ColumnLayout), each group a card, or a
// button per group when only one column fits. It fills the space it is
// given and scrolls vertically by itself. `light` picks the office home's
// greys over the tools' darker ones.
//
// The caller builds its groups afresh at every repaint and hands them to
// setGroups(): the cards, cells and buttons stay and take the new groups, so
// focus, scrolling and a tile being held survive the repaint.
class TileColumnGrid : public QWidget
{
    Q_OBJECT
public:
    TileColumnGrid(QList<TileGroup> groups, bool light, std::optional<int> columnLimit = std::nullopt,
                   QWidget *parent = nullptr);

    void setGroups(QList<TileGroup> groups);
    void setColumnLimit(std::optional<int> limit);

    const QList<TileGroup> &groups() const { return m_groups; }
    const ColumnLayout &currentLayout() const { return m_layout; }
    // The card of each group, in the groups' order (hidden in the narrow
    // layout), and the narrow layout's buttons.
    const QList<GroupColumnCard *> &cards() const { return m_cards; }
    GroupGrid *compactGrid() const { return m_compact; }
    QScrollArea *scrollArea() const { return m_scroll; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void relayout();

    QList<TileGroup> m_groups;
    bool m_light;
    std::optional<int> m_limit;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_body = nullptr;
    QList<GroupColumnCard *> m_cards;
    GroupGrid *m_compact = nullptr;
    ColumnLayout m_layout;
    bool m_placing = false;
    bool m_retried = false;
};

} // namespace velk::office
