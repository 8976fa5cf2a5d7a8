#pragma once

#include "kit/screen_namespaces.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace velk::office {

// The products of an open assortment card: a check box and the name per
// row, in two columns when the card is wider than 600 px. Painted, not made
// of widgets: a category may hold thousands of products, and only the rows
// on screen are drawn. A tap on a row reports its product.
class AssortmentProductGrid : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 44;
    static constexpr int kColumnGap = 16;
    static constexpr int kTwoColumnsAbove = 600;

    struct Item
    {
        QString id;
        QString name;
        bool active = true;
        bool checked = false;
    };

    explicit AssortmentProductGrid(QWidget *parent = nullptr);

    void setItems(QList<Item> items);
    const QList<Item> &items() const { return m_items; }
    // Taps are ignored while the selection is being saved.
    void setLocked(bool locked);
    int columns() const;
    // Where the item at `index` lies at the grid's width.
    QRect itemRect(int index) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void tapped(const QString &id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int columnsAt(int width) const;
    int itemAt(const QPoint &point) const;

    QList<Item> m_items;
    bool m_locked = false;
    int m_pressed = -1;
};

} // namespace velk::office
