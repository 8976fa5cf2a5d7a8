/*
 * Shows the help text, the underlay controls and a chip for each table not yet on the plan. The
 * constructor builds the widgets once with empty labels, and setData fills them from the texts and
 * the state, so it can be called on every change. Clicks go out through the given actions and do
 * not alter the panel's data; the result comes back with the next setData.
 */
#include "floor/ui/editor/floor_empty_panel.h"

#include "floor/editor/e_table.h"
#include "floor/ui/editor/floor_tool_button.h"
#include "i18n/floor_editor_l.h"
#include "kit/flow_layout.h"
#include "kit/office/office_chip.h"
#include "kit/plain_label.h"
#include "kit/toggle_switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velk::floor {

namespace {

constexpr QChar kMapIcon{0xe55b};
constexpr QRgb kLightText = 0xFFF2F2F7;
constexpr QRgb kGreyText = 0xFF8E8E93;

} // namespace

FloorEmptyPanel::FloorEmptyPanel(Actions actions, QWidget *parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("floorEmptyPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_help = wrappedLabel(QString(), 14, 400, kGreyText);
    column->addWidget(m_help);
    column->addSpacing(8);

    m_underlayHeading = plainLabel(QString(), 15, 700, kLightText);
    m_underlayHint = wrappedLabel(QString(), 12, 400, kGreyText);
    column->addWidget(m_underlayHeading);
    column->addWidget(m_underlayHint);
    // The label and switch sit in a widget of their own so that setData can hide them together.
    m_switchRow = new QWidget;
    auto *switchRow = new QHBoxLayout(m_switchRow);
    switchRow->setContentsMargins(0, 0, 0, 0);
    m_switchLabel = plainLabel(QString(), 15, 400, kLightText);
    m_switch = new kit::ToggleSwitch(false);
    m_switch->setObjectName(QStringLiteral("moveUnderlay"));
    // By the time clicked arrives the switch has already turned, so isChecked is the wanted value.
    // setChecked in setData does not emit clicked and so cannot call the action back.
    connect(m_switch, &QAbstractButton::clicked, this,
            [this] { m_actions.moveUnderlay(m_switch->isChecked()); });
    switchRow->addWidget(m_switchLabel, 1);
    switchRow->addWidget(m_switch);
    column->addWidget(m_switchRow);
    m_underlay = new FloorToolButton(kMapIcon, QString());
    m_underlay->setObjectName(QStringLiteral("pickUnderlay"));
    connect(m_underlay, &QAbstractButton::clicked, this, [this] { m_actions.pickUnderlay(); });
    column->addWidget(m_underlay, 0, Qt::AlignLeading);

    m_unplacedBox = new QWidget;
    auto *unplaced = new QVBoxLayout(m_unplacedBox);
    unplaced->setContentsMargins(0, 8, 0, 0);
    unplaced->setSpacing(8);
    m_unplacedHeading = plainLabel(QString(), 15, 700, kLightText);
    m_unplacedHint = wrappedLabel(QString(), 12, 400, kGreyText);
    m_chipRow = new QWidget;
    auto *chips = new FlowLayout(m_chipRow, 8);
    chips->setContentsMargins(0, 0, 0, 0);
    unplaced->addWidget(m_unplacedHeading);
    unplaced->addWidget(m_unplacedHint);
    unplaced->addWidget(m_chipRow);
    column->addWidget(m_unplacedBox);
}

void FloorEmptyPanel::setData(const FloorEditorL &t, const State &state)
{
    m_help->setText(t.help);
    m_underlayHeading->setText(t.underlay);
    m_underlayHint->setText(t.underlayHint);
    m_switchRow->setVisible(state.hasUnderlay);
    m_switchLabel->setText(t.moveUnderlay);
    m_switch->setChecked(state.moveUnderlay);
    // The opposite of the switch row's test: the panel offers either to pick an underlay or to
    // move the one there is, never both.
    m_underlay->setVisible(!state.hasUnderlay);
    m_underlay->setText(t.underlay);
    m_underlay->setEnabled(!state.uploading);
    m_underlay->updateGeometry();

    m_unplacedBox->setVisible(!state.unplaced.isEmpty());
    m_unplacedHeading->setText(t.notOnPlan);
    m_unplacedHint->setText(t.notOnPlanHint);
    // The chips follow the tables; only a changed list makes them anew.
    if (state.unplaced != m_chipTables) {
        // A chip may be the one being tapped: it goes once its tap is over.
        for (kit::OfficeChip *chip : std::as_const(m_chips)) {
            // Deletion waits for the event loop, so the old chip leaves the layout and is hidden
            // now; otherwise it would show among the new ones.
            m_chipRow->layout()->removeWidget(chip);
            chip->hide();
            chip->deleteLater();
        }
        m_chips.clear();
        m_chipTables = state.unplaced;
        for (floor::ETable *table : std::as_const(m_chipTables)) {
            auto *chip = new kit::OfficeChip(table->name, false, m_chipRow);
            // The chip keeps the bare table pointer, so the table must live for as long as it is
            // listed here.
            connect(chip, &QAbstractButton::clicked, this, [this, table] { m_actions.place(table); });
            m_chipRow->layout()->addWidget(chip);
            m_chips.append(chip);
        }
    }
    // The comparison above is by pointer and misses a renamed table, so names are set on every
    // call. Chip i belongs to table i, and by now m_chipTables equals the list just passed in.
    // With tables A and B, placing A remakes the row with B alone, while renaming B only changes
    // its chip's text.
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        m_chips[i]->setText(m_chipTables[i]->name);
        m_chips[i]->updateGeometry();
    }
}

} // namespace velk::floor
