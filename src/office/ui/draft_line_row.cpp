/*
 * Shows an order line in two arrangements built from one set of widgets. setWide() records the
 * mode, and arrange() drops the old layouts and builds new ones around the same widgets. The text
 * setters work in either mode; the title and the amount line also depend on m_wide, so they are
 * refreshed both when their text changes and when the mode does.
 */
#include "office/ui/draft_line_row.h"

#include "i18n/l.h"
#include "i18n/purchase_orders_l.h"
#include "kit/clamped_text.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/office/office_icon_button.h"
#include "kit/plain_label.h"
#include "kit/theme.h"
#include "office/ui/draft_number_field.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velk::office {

namespace {

// The lines share the row by these weights, as their header does.
constexpr int kNumberWeight = 1;
// The weights add up to 18. A row 792 wide loses 32 to margins and 40 to the remove column, and
// the remaining 720 gives 40 per weight: number 40, name 240, unit 80, and 120 each for quantity,
// price and amount.
constexpr int kNameWeight = 6;
constexpr int kUnitWeight = 2;
constexpr int kFieldWeight = 3;

// Each row has its own layout, so a cell that asked for its text's width would shift the columns
// of that row against the others. Ignored leaves the width to the weights.
void shareByWeight(QWidget *cell)
{
    QSizePolicy policy = cell->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    cell->setSizePolicy(policy);
}

} // namespace

DraftLineRow::DraftLineRow(const QString &name, const QString &unit, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
    , m_unit(unit)
{
    setObjectName(QStringLiteral("draftLine"));
    m_number = plainLabel(QString(), 14, 400, palette::officeSecondary, this);
    m_title = new ClampedText(14, 400, palette::officeText, 2, this);
    m_unitLabel = plainLabel(unit, 14, 400, palette::officeSecondary, this);
    m_quantityCaption = plainLabel(QString(), 12, 400, palette::officeSecondary, this);
    m_priceCaption = plainLabel(QString(), 12, 400, palette::officeSecondary, this);
    m_quantity = new DraftNumberField(this);
    m_quantity->setObjectName(QStringLiteral("lineQuantity"));
    m_price = new DraftNumberField(this);
    m_price->setObjectName(QStringLiteral("linePrice"));
    m_amount = plainLabel(QString(), 14, 600, palette::officeText, this);
    m_amount->setObjectName(QStringLiteral("lineAmount"));
    m_amount->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    // The narrow layout's amount line holds the caption in either layout.
    m_amountLine = new QWidget(this);
    m_amountCaption = plainLabel(QString(), 14, 400, palette::officeSecondary, m_amountLine);
    auto *remove = new OfficeIconButton(kit::icon::close, 18, rgba(palette::officeSecondary), 18, this);
    remove->setObjectName(QStringLiteral("lineRemove"));
    m_remove = remove;
    // The layouts take this fixed-width box rather than the button, so the button's column keeps
    // its width whatever the button's own size.
    m_removeBox = new QWidget(this);
    m_removeBox->setFixedWidth(kRemoveWidth);
    auto *removeCell = new QHBoxLayout(m_removeBox);
    removeCell->setContentsMargins(0, 0, 0, 0);
    removeCell->addWidget(m_remove, 0, Qt::AlignCenter);
    for (QWidget *cell : {static_cast<QWidget *>(m_number), static_cast<QWidget *>(m_title),
                          static_cast<QWidget *>(m_unitLabel), static_cast<QWidget *>(m_amount)})
        shareByWeight(cell);
    // Both run after every widget exists. arrange() is called directly because m_wide already
    // starts as true and setWide(true) would return at once.
    retranslate();
    arrange();
}

QString DraftLineRow::amountText() const
{
    return m_amount->text();
}

void DraftLineRow::setWide(bool wide)
{
    if (wide == m_wide)
        return;
    m_wide = wide;
    arrange();
}

// The position shows in two places: in the number column when wide and inside the title when
// narrow. Both are updated, so a later switch of mode finds them right.
void DraftLineRow::setPosition(int position)
{
    m_position = position;
    m_number->setText(QString::number(position));
    showName();
}

// Wide, the amount stands in the row itself and its line stays hidden. Narrow, an empty amount
// hides the whole line, caption included.
void DraftLineRow::setAmount(const QString &amount)
{
    m_amount->setText(amount);
    m_amountLine->setVisible(!m_wide && !amount.isEmpty());
}

// The item's name and unit are data, not captions, so they stay as given; the unit is only
// appended, as in "Quantity, kg".
void DraftLineRow::retranslate()
{
    const PurchaseOrdersL &t = purchaseOrdersL();
    m_quantityCaption->setText(t.colQuantity + QStringLiteral(", ") + m_unit);
    m_priceCaption->setText(t.colPrice);
    m_amountCaption->setText(t.colAmount);
    m_remove->setToolTip(l().deleteLine);
}

// Position 3 of "Milk" reads "Milk" when wide, beside its number column, and "3. Milk" when
// narrow, where that column is hidden.
void DraftLineRow::showName()
{
    m_title->setText(m_wide ? m_name : QString::number(m_position) + QStringLiteral(". ") + m_name);
}

// Deleting a layout removes its nested layouts but not the widgets it managed. It has to go first,
// since a widget that still has a layout does not accept another.
void DraftLineRow::arrange()
{
    // The same widgets in the other arrangement: what is typed, the focus
    // and the caret stay.
    delete layout();
    m_title->setFont(kit::font(14, m_wide ? 400 : 600));
    // Wide, the name sits level with the inputs beside it.
    m_title->setAlignment(m_wide ? Qt::AlignLeading | Qt::AlignVCenter : Qt::AlignLeading);
    // The amount shares the wide row by weight; on its own line beside its
    // caption it needs its text's width.
    QSizePolicy amountPolicy = m_amount->sizePolicy();
    amountPolicy.setHorizontalPolicy(m_wide ? QSizePolicy::Ignored : QSizePolicy::Preferred);
    m_amount->setSizePolicy(amountPolicy);
    if (m_wide) {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 6, 16, 6);
        row->setSpacing(0);
        row->addWidget(m_number, kNumberWeight);
        row->addWidget(m_title, kNameWeight);
        row->addWidget(m_unitLabel, kUnitWeight);
        // The inputs keep a little air between them inside their cells.
        for (DraftNumberField *field : {m_quantity, m_price}) {
            auto *cell = new QHBoxLayout;
            cell->setContentsMargins(6, 0, 0, 0);
            cell->addWidget(field);
            row->addLayout(cell, kFieldWeight);
        }
        row->addWidget(m_amount, kFieldWeight);
        row->addWidget(m_removeBox);
        m_number->show();
        m_unitLabel->show();
        m_quantityCaption->hide();
        m_priceCaption->hide();
        // This line has no place in the wide layout; left visible it would stay at its old
        // position over the row.
        m_amountLine->hide();
    } else {
        auto *column = new QVBoxLayout(this);
        // The right margin is 8 so that the remove button sits nearer the edge. The fields and the
        // amount row add 8 of their own, which brings them to the 16 of the left side.
        column->setContentsMargins(16, 10, 8, 10);
        column->setSpacing(6);
        auto *top = new QHBoxLayout;
        top->setSpacing(8);
        top->addWidget(m_title, 1);
        top->addWidget(m_removeBox, 0, Qt::AlignTop);
        column->addLayout(top);
        auto *fields = new QGridLayout;
        fields->setContentsMargins(0, 0, 8, 0);
        fields->setHorizontalSpacing(12);
        fields->setVerticalSpacing(4);
        fields->addWidget(m_quantityCaption, 0, 0, Qt::AlignBottom);
        fields->addWidget(m_priceCaption, 0, 1, Qt::AlignBottom);
        fields->addWidget(m_quantity, 1, 0);
        fields->addWidget(m_price, 1, 1);
        fields->setColumnStretch(0, 1);
        fields->setColumnStretch(1, 1);
        column->addLayout(fields);
        // The line keeps its layout from the last narrow arrangement while the row is wide. The
        // first time there is none, and deleting null does nothing.
        delete m_amountLine->layout();
        auto *amountRow = new QHBoxLayout(m_amountLine);
        amountRow->setContentsMargins(0, 0, 8, 0);
        amountRow->setSpacing(4);
        amountRow->addStretch(1);
        amountRow->addWidget(m_amountCaption);
        amountRow->addWidget(m_amount);
        column->addWidget(m_amountLine);
        m_number->hide();
        m_unitLabel->hide();
        m_quantityCaption->show();
        m_priceCaption->show();
        // The same rule as in setAmount(), applied here because the amount may have been set while
        // the row was wide.
        m_amountLine->setVisible(!m_amount->text().isEmpty());
    }
    showName();
    // Going between the row and the amount line changes this label's parent, and Qt hides a widget
    // when its parent changes.
    m_amount->show();
}

} // namespace velk::office
