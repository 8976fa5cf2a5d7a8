#pragma once

#include "kit/screen_namespaces.h"
#include "till/order/order_panel_view.h"

#include <QAbstractButton>

namespace velk::till {

// One line of the order panel: the quantity (or a scale for a weighed
// line), the title with every sub-line the line has, the course tag and the
// price, the struck-through one above it when a promotion or a discount
// changed it. The selected row is tinted and framed in the accent. Updated
// in place; an unchanged row is not touched.
class LineRow : public QAbstractButton
{
    Q_OBJECT
public:
    explicit LineRow(OrderPanelView::LineRow row, QWidget *parent = nullptr);

    // False when nothing changed.
    bool setRow(const OrderPanelView::LineRow &row);
    const OrderPanelView::LineRow &row() const { return m_row; }
    // The sub-lines under the title, top to bottom, as shown.
    QStringList subLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {120, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    OrderPanelView::LineRow m_row;
};

} // namespace velk::till
