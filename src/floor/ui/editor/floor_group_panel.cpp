/*
 * Builds the panel for a multiple selection, whose buttons only forward to the callbacks given at
 * construction. The constructor fills m_tools in a fixed order, and setData() relies on that order
 * to pair tooltips with buttons and to switch the two spacing buttons on or off. Headings and
 * tooltips stay empty until setData() runs, so it has to follow construction.
 */
#include "floor/ui/editor/floor_group_panel.h"

#include "floor/ui/editor/floor_item_actions.h"
#include "floor/ui/editor/floor_tool_button.h"
#include "i18n/floor_editor_l.h"
#include "i18n/string_table.h"
#include "kit/flow_layout.h"
#include "kit/plain_label.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velk::floor {

namespace {

using floor::arrange::Align;

struct AlignTool
{
    QChar icon;
    Align kind;
};

// The order here sets the order of m_tools, so it must match the tips list in setData(); moving an
// entry in one place alone gives buttons the wrong tooltips.
const AlignTool kAlignTools[] = {{QChar(0xe00d), Align::Left},   {QChar(0xe00f), Align::CenterH},
                                 {QChar(0xe010), Align::Right},  {QChar(0xe00c), Align::Top},
                                 {QChar(0xe011), Align::Middle}, {QChar(0xe015), Align::Bottom}};
constexpr QChar kDistributeHorizontally{0xe014};
constexpr QChar kDistributeVertically{0xe076};

} // namespace

FloorGroupPanel::FloorGroupPanel(Actions actions, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("floorGroupPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_heading = plainLabel(QString(), 17, 700, 0xFFF2F2F7);
    m_alignHeading = plainLabel(QString(), 14, 400, 0xFFF2F2F7);
    column->addWidget(m_heading);
    column->addWidget(m_alignHeading);

    auto *toolRow = new QWidget;
    auto *tools = new FlowLayout(toolRow, 6);
    tools->setContentsMargins(0, 0, 0, 0);
    for (const AlignTool &tool : kAlignTools) {
        auto *button = new FloorToolButton(tool.icon, QString());
        // The callback is copied into the lambda because the actions parameter is gone once the
        // constructor returns.
        connect(button, &QAbstractButton::clicked, this,
                [align = actions.align, kind = tool.kind] { align(kind); });
        tools->addWidget(button);
        m_tools.append(button);
    }
    // True comes first, which puts horizontal spacing at index 6 of m_tools and vertical at 7,
    // right after the six alignments.
    for (const bool horizontal : {true, false}) {
        auto *button =
            new FloorToolButton(horizontal ? kDistributeHorizontally : kDistributeVertically, QString());
        connect(button, &QAbstractButton::clicked, this,
                [distribute = actions.distribute, horizontal] { distribute(horizontal); });
        tools->addWidget(button);
        m_tools.append(button);
    }
    column->addWidget(toolRow);

    // An empty unplace leaves that button out of the row: a group can be copied or deleted here,
    // but not taken off the plan.
    m_actions =
        new FloorItemActions({.remove = actions.remove, .duplicate = actions.duplicate, .unplace = {}});
    column->addWidget(m_actions);
}

void FloorGroupPanel::setData(const FloorEditorL &t, qsizetype selected)
{
    m_heading->setText(fmt(t.selectedCount, {{QStringLiteral("n"), QString::number(selected)}}));
    m_alignHeading->setText(t.alignHeading);
    const QStringList tips = {t.alignLeft,
                              t.alignCentre,
                              t.alignRight,
                              t.alignTop,
                              t.alignMiddle,
                              t.alignBottom,
                              t.distributeHorizontally,
                              t.distributeVertically};
    // The loop runs over buttons, not tips, so every button needs an entry: six alignments and two
    // spacing tools use tips 0 to 7.
    for (qsizetype i = 0; i < m_tools.size(); ++i)
        m_tools[i]->setToolTip(tips[i]);
    // Spacing evenly needs a middle item.
    m_tools[6]->setEnabled(selected >= 3);
    m_tools[7]->setEnabled(selected >= 3);
    m_actions->setTexts(t);
}

} // namespace velk::floor
