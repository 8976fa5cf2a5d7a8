/*
 * Builds the table's header as real labels, and holds the alignment rule that its cells and the
 * painted rows share. The header divides its width by cell weight in a box layout, while rows are
 * plain data that a painter lays out later.
 */
#include "kit/office/office_table_row.h"

#include "kit/fonts.h"
#include "kit/theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>

namespace velk::kit {

namespace {

// One line cut with an ellipsis at its cell's width.
class ElidedCell : public QLabel
{
public:
    ElidedCell(const QString &text, Qt::Alignment alignment, QWidget *parent)
        : QLabel(parent)
        , m_full(text)
        , m_alignment(alignment)
    {
        // Markup in a header text is shown as typed instead of being interpreted.
        setTextFormat(Qt::PlainText);
    }
    // A hint of zero width keeps the text's length out of the layout; the height still comes from
    // the label.
    QSize sizeHint() const override { return {0, QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        // Cut from the full text, not from text(), which may already be shortened; otherwise a
        // cell that grows wider could not get its words back.
        setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width()));
    }
    // A label would set its text on the text's own side and in the widget's
    // direction; the header's cells stand as the rows' cells below them do.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        const int flags = officeCellTextFlags(m_alignment | Qt::AlignVCenter, layoutDirection(), text());
        painter.drawText(contentsRect(), flags & ~Qt::TextWordWrap, text());
    }

private:
    QString m_full;
    Qt::Alignment m_alignment;
};

} // namespace

QWidget *officeTableHeader(const QList<OfficeCell> &cells, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("tableHeader"));
    auto *layout = new QHBoxLayout(row);
    // The side margins, zero spacing and stretch rule must agree with the painter's spans(), or
    // the columns drift from their header.
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(0);
    for (const OfficeCell &cell : cells) {
        auto *label = new ElidedCell(cell.text, cell.alignment, row);
        kit::setFont(label, 12, 600);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, rgba(palette::officeSecondary));
        label->setPalette(p);
        // Cells share the row by weight, whatever their text.
        QSizePolicy policy = label->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        policy.setHorizontalStretch(0);
        label->setSizePolicy(policy);
        // A weight of 0 or less counts as 1, so the column does not vanish.
        layout->addWidget(label, std::max(1, cell.weight));
    }
    return row;
}

int officeCellTextFlags(Qt::Alignment asked, Qt::LayoutDirection interface, const QString &text)
{
    const Qt::Alignment horizontal = asked & Qt::AlignHorizontal_Mask;
    // Left or right is settled here by the interface and becomes absolute: right in a
    // right-to-left interface turns into left.
    if (!(asked & Qt::AlignAbsolute) && (horizontal == Qt::AlignLeft || horizontal == Qt::AlignRight))
        asked = QStyle::visualAlignment(interface, asked);
    const bool rtl = text.isRightToLeft();
    // Changes nothing once the side is absolute. When no horizontal side was asked for, the text's
    // own start is taken, which is the right for Arabic.
    asked = QStyle::visualAlignment(rtl ? Qt::RightToLeft : Qt::LeftToRight, asked);
    return asked.toInt() | Qt::TextWordWrap | (rtl ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
}

OfficeTableRow officeTableRow(QList<OfficeCell> cells, OfficeTableRowOptions options)
{
    return {std::move(cells), std::move(options)};
}

} // namespace velk::kit
