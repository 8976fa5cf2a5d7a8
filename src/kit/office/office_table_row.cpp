#include "kit/office/office_table_row.h"

#include "kit/fonts.h"
#include "kit/theme.h"

#include <QBoxLayout>
#include <QLabel>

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
        // Cells share the row by weight, whatever their text.
        QSizePolicy policy = label->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        policy.setHorizontalStretch(0);
        label->setSizePolicy(policy);
        layout->addWidget(label, std::max(1, cell.weight));
    }
    return row;
}

OfficeTableRow officeTableRow(QList<OfficeCell> cells, OfficeTableRowOptions options)
{
    return {std::move(cells), std::move(options)};
}

} // namespace velk::inline kit
