/*
 * Builds a column with one text line and one bar for each row of data. The constructor does the
 * work once: labels, formatted values and percentages become child widgets, and barFraction()
 * turns each value into the filled part of its bar. Later changes to the data need a new widget.
 */
#include "kit/office/office_share_list.h"

#include "core/office_widget_rules.h"
#include "kit/plain_label.h"
#include "kit/theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

namespace velk::kit {

namespace {

class ShareBar : public QWidget
{
public:
    explicit ShareBar(double fraction)
        : m_fraction(fraction)
    {
        setFixedHeight(6);
        setObjectName(QStringLiteral("shareBar"));
        setProperty("fraction", fraction);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(rgba(palette::officePage));
        // The radius of 3 is half the fixed height of 6, which makes the ends half circles.
        painter.drawRoundedRect(rect(), 3, 3);
        if (m_fraction <= 0)
            return;
        QRectF filled(0, 0, width() * m_fraction, height());
        // Right to left the fill grows from the right: a quarter of a 200 px bar covers 150 to
        // 200.
        if (layoutDirection() == Qt::RightToLeft)
            filled.moveRight(width());
        painter.setBrush(rgba(palette::accent));
        painter.drawRoundedRect(filled, 3, 3);
    }

private:
    double m_fraction;
};

} // namespace

double OfficeShareList::barFraction(double value, double total)
{
    // A zero total would divide by zero. Otherwise 30 of 120 gives 0.25, while 150 of 120 stops at
    // 1.
    if (total == 0)
        return 0;
    return std::clamp(value / total, 0.0, 1.0);
}

OfficeShareList::OfficeShareList(const QList<OfficeShareRow> &rows, double total,
                                 std::function<QString(double)> format, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const OfficeShareRow &row : rows) {
        auto *line = new QHBoxLayout;
        line->setSpacing(8);
        auto *label = plainLabel(row.label, 13, 400, palette::officeText, this);
        // With its own width ignored, a long label cannot push the value and percentage out of the
        // row.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(label, 1);
        auto *value = plainLabel(format ? format(row.value) : QString::number(row.value), 13, 600,
                                 palette::officeText, this);
        value->setObjectName(QStringLiteral("shareValue"));
        line->addWidget(value);
        auto *percent = plainLabel(QString::number(officeSharePercent(row.value, total)) + u'%', 13, 400,
                                   palette::officeSecondary, this);
        percent->setObjectName(QStringLiteral("sharePercent"));
        percent->setFixedWidth(44);
        percent->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        line->addWidget(percent);
        column->addLayout(line);
        column->addSpacing(4);
        // The bar is made without a parent; the layout, installed on this widget, gives it one and
        // so an owner.
        column->addWidget(new ShareBar(barFraction(row.value, total)));
        column->addSpacing(12);
    }
}

} // namespace velk::kit
