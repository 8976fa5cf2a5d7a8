/*
 * Builds one editable line of a new transfer and shows the marks its owner asks for. The
 * constructor lays out the cells once; afterwards setPosition() and setMarks() change them. The
 * row neither compares quantities nor handles its own removal: both are left to whoever uses
 * quantity() and removeButton().
 */
#include "office/ui/transfer_line_row.h"

#include "kit/clamped_text.h"
#include "kit/icons.h"
#include "kit/office/office_icon_button.h"
#include "kit/plain_label.h"
#include "kit/theme.h"
#include "office/ui/draft_number_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace velk::office {

TransferLineRow::TransferLineRow(const QString &name, const QString &available, const QString &unit,
                                 QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("transferLine"));
    m_position = plainLabel(QString(), 13, 400, palette::officeSecondary, this);
    m_name = new ClampedText(14, 400, palette::officeText, 2, this);
    m_name->setText(name);
    m_available = plainLabel(available, 13, 400, palette::officeSecondary, this);
    m_available->setObjectName(QStringLiteral("lineAvailable"));
    m_available->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    m_quantity = new DraftNumberField(this);
    m_quantity->setObjectName(QStringLiteral("lineQuantity"));
    m_quantity->editor()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // An en space keeps the unit off the quantity, as in the header.
    QLabel *unitLabel = plainLabel(QChar(0x2002) + unit, 13, 400, palette::officeSecondary, this);
    auto *remove = new OfficeIconButton(kit::icon::close, 18, rgba(palette::officeSecondary), 18, this);
    remove->setObjectName(QStringLiteral("lineRemove"));
    // Taken from QLineEdit's translation context, so the text is looked up among Qt's own strings.
    remove->setToolTip(QLineEdit::tr("Delete"));
    m_remove = remove;
    auto *removeBox = new QWidget(this);
    removeBox->setFixedWidth(kRemoveWidth);
    auto *removeCell = new QHBoxLayout(removeBox);
    removeCell->setContentsMargins(0, 0, 0, 0);
    removeCell->addWidget(m_remove, 0, Qt::AlignCenter);

    // The header's shares to the pixel: no cell asks for a width of its own.
    // Spacing, not margins, at the start: margins stay put in a mirrored
    // window, spacing mirrors with the cells.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(0);
    row->addSpacing(16);
    const std::pair<QWidget *, int> cells[] = {
        {m_position, 1}, {m_name, 6}, {m_available, 3}, {m_quantity, 3}, {unitLabel, 2}};
    for (const auto &[cell, weight] : cells) {
        // Ignored drops each cell's width hint, so the stretch factors alone divide the space. At
        // a width of 372, the two spacings of 16 and the 40 of the remove box leave 300 for 15
        // shares: 20, 120, 60, 60 and 40.
        cell->setSizePolicy(QSizePolicy::Ignored, cell->sizePolicy().verticalPolicy());
        row->addWidget(cell, weight);
    }
    row->addWidget(removeBox);
    row->addSpacing(16);
}

void TransferLineRow::setPosition(int position)
{
    m_position->setText(QString::number(position));
}

// Each call sets both marks afresh, so passing false twice clears them.
void TransferLineRow::setMarks(bool excess, bool missing)
{
    m_excess = excess;
    setLabelColour(m_available, excess ? palette::error : palette::officeSecondary);
    m_quantity->setError(excess || missing);
}

} // namespace velk::office
