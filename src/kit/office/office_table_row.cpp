#include "kit/office/office_table_row.h"

#include "kit/fonts.h"
#include "kit/plain_label.h"
#include "kit/press_ink.h"
#include "kit/theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

namespace velk::inline kit {

namespace {

// One line cut with an ellipsis at its cell's width.
class ElidedCell : public QLabel
{
public:
    ElidedCell(const QString &text, QWidget *parent)
        : QLabel(parent)
        , m_full(text)
    {
        setTextFormat(Qt::PlainText);
    }
    QSize sizeHint() const override { return {0, QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width()));
    }

private:
    QString m_full;
};

// Cells share a row by weight, whatever their text.
void addCell(QBoxLayout *row, QWidget *cell, int weight)
{
    QSizePolicy policy = cell->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    policy.setHorizontalStretch(0);
    cell->setSizePolicy(policy);
    row->addWidget(cell, std::max(1, weight));
}

class TableRow : public QWidget
{
public:
    explicit TableRow(bool highlighted)
        : m_highlighted(highlighted)
    {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_highlighted)
            QPainter(this).fillRect(rect(), atPercent(palette::accent, 12));
    }

private:
    bool m_highlighted;
};

} // namespace

QWidget *officeTableHeader(const QList<OfficeCell> &cells, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("tableHeader"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(0);
    for (const OfficeCell &cell : cells) {
        auto *label = new ElidedCell(cell.text, row);
        kit::setFont(label, 12, 600);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, rgba(palette::officeSecondary));
        label->setPalette(p);
        label->setAlignment(cell.alignment | Qt::AlignVCenter);
        addCell(layout, label, cell.weight);
    }
    return row;
}

QWidget *officeTableRow(const QList<OfficeCell> &cells, OfficeTableRowOptions options, QWidget *parent)
{
    auto *content = new TableRow(options.highlighted);
    auto *layout = new QHBoxLayout(content);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(0);
    for (int i = 0; i < cells.size(); ++i) {
        const OfficeCell &cell = cells[i];
        const QRgb colour = options.colors.value(i, palette::officeText);
        const int weight = (i == 0 && options.strong) ? 600 : 400;
        auto *label = plainLabel(cell.text, 13, weight, colour);
        label->setObjectName(QStringLiteral("cell%1").arg(i));
        // Figures line up in columns: the interface font's digits are
        // tabular by default.
        label->setWordWrap(true);
        label->setAlignment(cell.alignment | Qt::AlignTop);
        if (i == 0 && options.sub) {
            auto *stack = new QWidget;
            auto *column = new QVBoxLayout(stack);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(2);
            label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
            column->addWidget(label);
            auto *sub = plainLabel(*options.sub, 12, 400, palette::officeSecondary);
            sub->setObjectName(QStringLiteral("cellSub"));
            sub->setWordWrap(true);
            column->addWidget(sub);
            addCell(layout, stack, cell.weight);
            layout->setAlignment(stack, Qt::AlignTop);
        } else {
            addCell(layout, label, cell.weight);
            layout->setAlignment(label, Qt::AlignTop);
        }
    }
    if (!options.onTap) {
        content->setParent(parent);
        return content;
    }
    auto *ink = new PressInk(content, parent);
    ink->setObjectName(QStringLiteral("tableRowTap"));
    ink->setOnTap(std::move(options.onTap));
    return ink;
}

} // namespace velk::inline kit
