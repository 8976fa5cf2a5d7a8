#pragma once

#include <QList>
#include <QWidget>

#include "platform/namespaces.h"

namespace velk::kit {

// Tiles in rows of `columns` equal cells, 10 apart; a short last row keeps
// its cells empty so every tile has the same width. Fewer than one column
// counts as one.
class OfficeTileGrid : public QWidget
{
    Q_OBJECT
public:
    OfficeTileGrid(int columns, const QList<QWidget *> &tiles, QWidget *parent = nullptr);
    int columns() const { return m_columns; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int cellWidth(int width) const;
    int rowHeight(int row, int cell) const;

    int m_columns;
    QList<QWidget *> m_tiles;
};

// Two panes: side by side in the ratio of their weights, 12 apart, or one
// above the other.
QWidget *officeSplit(bool sideBySide, QWidget *first, QWidget *second, int firstWeight = 1,
                     int secondWeight = 1, QWidget *parent = nullptr);

} // namespace velk::kit
