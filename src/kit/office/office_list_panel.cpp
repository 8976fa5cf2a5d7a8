#include "kit/office/office_list_panel.h"

#include "kit/theme.h"

#include <QBoxLayout>
#include <QPainter>

namespace velk::inline kit {

OfficeListPanel::OfficeListPanel(const QList<QWidget *> &rows, QWidget *header, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QList<QWidget *> entries;
    if (header)
        entries.append(header);
    entries.append(rows);
    for (int i = 0; i < entries.size(); ++i) {
        if (i > 0) {
            auto *divider = new QWidget(this);
            divider->setObjectName(QStringLiteral("panelDivider"));
            divider->setFixedHeight(1);
            divider->setAutoFillBackground(true);
            QPalette p = divider->palette();
            p.setColor(QPalette::Window, rgba(palette::officeOutline));
            divider->setPalette(p);
            column->addWidget(divider);
            ++m_dividers;
        }
        entries[i]->setParent(this);
        column->addWidget(entries[i]);
    }
}

QWidget *officeListPanel(const QList<QWidget *> &rows, QWidget *header, QWidget *parent)
{
    return new OfficeListPanel(rows, header, parent);
}

void OfficeListPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRoundedFill(painter, this, palette::officeSurface, 10);
}

void OfficeListPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Rows (their highlight and press tint) stay inside the rounded corners.
    clipToRoundedBox(this, 10);
}

} // namespace velk::inline kit
