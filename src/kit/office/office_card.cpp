/*
 * Builds a rounded card from one vertical column and paints its own background. The constructor
 * stacks the optional header and divider above the child, and nothing is rebuilt afterwards.
 * Painting and clipping share the radius 10, so the two must change together. A separate helper
 * makes the grey text of an empty report.
 */
#include "kit/office/office_card.h"

#include "kit/plain_label.h"
#include "kit/theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

namespace velk::kit {

OfficeCard::OfficeCard(const QString &title, QWidget *child, QWidget *trailing, bool flush, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A card of rows alone has no header: an empty band would stand above its first row.
    if (!title.isEmpty() || trailing) {
        auto *header = new QHBoxLayout;
        header->setContentsMargins(14, 12, 14, 12);
        header->setSpacing(8);
        auto *titleLabel = plainLabel(title, 14, 700, palette::officeText, this);
        titleLabel->setObjectName(QStringLiteral("cardTitle"));
        titleLabel->setWordWrap(true);
        titleLabel->setMaximumHeight(titleLabel->fontMetrics().lineSpacing() * 2 + 2); // two lines at most
        // The stretch gives the title the spare width and pushes the trailing control to the end,
        // even when the title is empty.
        header->addWidget(titleLabel, 1);
        if (trailing)
            header->addWidget(trailing);
        column->addLayout(header);
        auto *divider = new QWidget(this);
        divider->setFixedHeight(1);
        // A plain QWidget paints no background unless asked; the fill then takes the palette's
        // Window colour set below.
        divider->setAutoFillBackground(true);
        QPalette p = divider->palette();
        p.setColor(QPalette::Window, rgba(palette::officeOutline));
        divider->setPalette(p);
        column->addWidget(divider);
    }
    if (child) {
        auto *holder = new QVBoxLayout;
        // Flush rows reach the card's edges, so the clip in resizeEvent() is what keeps them out
        // of the rounded corners.
        const int inset = flush ? 0 : 14;
        holder->setContentsMargins(inset, inset, inset, inset);
        holder->addWidget(child);
        column->addLayout(holder);
    }
}

void OfficeCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRoundedFill(painter, this, palette::officeSurface, 10);
}

void OfficeCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    clipToRoundedBox(this, 10);
}

QWidget *officeEmpty(const QString &text, QWidget *parent)
{
    auto *label = plainLabel(text, 13, 400, palette::officeSecondary, parent);
    label->setObjectName(QStringLiteral("officeEmpty"));
    label->setWordWrap(true);
    label->setContentsMargins(0, 6, 0, 6);
    return label;
}

} // namespace velk::kit
