#pragma once

#include "kit/screen_namespaces.h"
#include "office/tile_group.h"

#include <QList>
#include <QWidget>

namespace velk::office {

class GroupButton;

// The narrow layout of a tile grid: a button per group, two a row, each
// opening its group on a page of its own. New groups change the buttons in
// place.
class GroupGrid : public QWidget
{
    Q_OBJECT
public:
    GroupGrid(QList<TileGroup> groups, bool light, QWidget *parent = nullptr);

    void setGroups(QList<TileGroup> groups);
    const QList<GroupButton *> &buttons() const { return m_buttons; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int buttonWidth(int width) const;
    void open(int index);

    QList<TileGroup> m_groups;
    QList<GroupButton *> m_buttons;
    bool m_light;
};

} // namespace velk::office
