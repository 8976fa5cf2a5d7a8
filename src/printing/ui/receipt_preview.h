#pragma once

#include "core/menu/receipt_layout.h"
#include "kit/screen_namespaces.h"

#include <QWidget>

class QLabel;
class QScrollArea;

namespace velk::kit {
class SlipView;
} // namespace velk::kit

namespace velk::printing {

// How a sale receipt looks with a layout being edited: a white paper box
// with a dark rounded border that scrolls vertically, holding a small grey
// title and the sample slip at 42 characters in black monospace type. The
// slip never folds its lines: it sits in a horizontal scroll of its own.
class ReceiptPreview : public QWidget
{
    Q_OBJECT
public:
    ReceiptPreview(const ReceiptLayout &layout, const QString &title, QWidget *parent = nullptr);

    // Shows another layout (or title) in the same panel.
    void setData(const ReceiptLayout &layout, const QString &title);

    SlipView *slipView() const { return m_slip; }
    QScrollArea *across() const { return m_across; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fitAcross();

    QLabel *m_title = nullptr;
    SlipView *m_slip = nullptr;
    QScrollArea *m_across = nullptr;
};

} // namespace velk::printing
