#pragma once

#include "kit/screen_namespaces.h"
#include "kitchen/display/kds_dish_row.h"

#include <QList>
#include <QWidget>

namespace velk::kitchen {

class KdsDesk;

// What is still to cook across the cards, one painted row per dish, most
// wanted first, with the numbers of the orders it is for.
class KdsDishesView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 48;

    explicit KdsDishesView(KdsDesk &desk, QWidget *parent = nullptr);

    // The rows from the desk as it stands.
    void relayout();
    const QList<KdsDishRow> &rows() const { return m_rows; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KdsDesk &m_desk;
    QList<KdsDishRow> m_rows;
};

} // namespace velk::kitchen
