#pragma once

#include <QStringList>
#include <QWidget>

#include "kit/screen_namespaces.h"

namespace velk::kit {
class KitButton;
class SlipView;
} // namespace velk::kit

namespace velk::till {

// The body of a receipt copy's modal: the slip at the printer's width on a
// white panel, in black monospace type shrunk until the paper fits the panel,
// and under it, side by side, the refund and the print buttons. Each button
// closes the modal with its word: "refund" or "print".
class ReceiptCopyView : public QWidget
{
    Q_OBJECT
public:
    ReceiptCopyView(QStringList lines, int width, QWidget *parent = nullptr);

    // The type's size on paper when there is room for it.
    static constexpr qreal kPointSize = 14;

    const QStringList &lines() const { return m_lines; }
    SlipView *slip() const { return m_slip; }
    kit::KitButton *refundButton() const { return m_refund; }
    kit::KitButton *printButton() const { return m_print; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fit(int room);

    QStringList m_lines;
    int m_width;
    QWidget *m_paper = nullptr;
    SlipView *m_slip = nullptr;
    kit::KitButton *m_refund = nullptr;
    kit::KitButton *m_print = nullptr;
    qreal m_fitted = 0;
};

} // namespace velk::till
