#pragma once

#include "kit/screen_namespaces.h"
#include "till/order/order_panel_view.h"

#include <QAbstractButton>

namespace velk::till {

class PanelButton;

// A guest tab's header in the order panel: a person, "Гость {n}" and its
// note; the current guest's header is in the accent. A guest without lines
// gets a close button at the end. A tap elsewhere on it makes that guest the
// current one.
class GuestHeader : public QAbstractButton
{
    Q_OBJECT
public:
    explicit GuestHeader(OrderPanelView::GuestHeader header, QWidget *parent = nullptr);

    void setHeader(const OrderPanelView::GuestHeader &header);
    const OrderPanelView::GuestHeader &header() const { return m_header; }
    // Shown only for a guest without lines.
    PanelButton *closeButton() const { return m_close; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void closeClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    OrderPanelView::GuestHeader m_header;
    PanelButton *m_close;
};

} // namespace velk::till
