#include "kit/office/office_divided_panel.h"

#include "kit/theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace velk::kit {

OfficeDividedPanel::OfficeDividedPanel(QWidget *parent)
    : QWidget(parent)
{
    m_rows = new QVBoxLayout(this);
    m_rows->setContentsMargins(0, 0, 0, 0);
    // The gap between two rows is where their divider is drawn.
    m_rows->setSpacing(1);
}

void OfficeDividedPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRoundedFill(painter, this, palette::officeSurface, 10);
    const QColor divider = rgba(palette::officeOutline);
    bool first = true;
    for (int i = 0; i < m_rows->count(); ++i) {
        QWidget *row = m_rows->itemAt(i)->widget();
        if (!row || row->isHidden())
            continue;
        if (!first)
            painter.fillRect(QRect(0, row->geometry().top() - 1, width(), 1), divider);
        first = false;
    }
}

void OfficeDividedPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Rows and their tints stay inside the rounded corners.
    clipToRoundedBox(this, 10);
}

} // namespace velk::kit
