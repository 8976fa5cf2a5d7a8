/*
 * Builds one table's controls once and feeds them again on each setData. Controls report a value,
 * edit() passes it as a mutation to the change action, and the new state shows at the next
 * setData; moving to another hall and the item actions go through callbacks of their own instead.
 * The table is held by a bare pointer and read on each setData and hall choice, so it must outlive
 * the panel.
 */
#include "floor/ui/editor/floor_table_props.h"

#include "floor/editor/e_table.h"
#include "floor/editor/stepper_range.h"
#include "floor/ui/editor/floor_item_actions.h"
#include "floor/ui/editor/floor_rotation_controls.h"
#include "floor/ui/editor/floor_stepper.h"
#include "floor/ui/editor/floor_text_field.h"
#include "floor/ui/editor/floor_tool_button.h"
#include "i18n/floor_editor_l.h"
#include "kit/fonts.h"
#include "kit/plain_label.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velk::floor {

namespace {

constexpr QChar kSquareIcon{0xeb36};
constexpr QChar kCircleIcon{0xef4a};
constexpr int kDefaultFont = 22;

} // namespace

FloorTableProps::FloorTableProps(floor::ETable *table, Actions actions, QWidget *parent)
    : QWidget(parent)
    , m_table(table)
    , m_do(std::move(actions))
{
    setObjectName(QStringLiteral("floorTableProps"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_name = new FloorTextField(
        table->name, [this](const QString &text) { edit([text](floor::ETable &t) { t.name = text; }); });
    m_name->editor()->setObjectName(QStringLiteral("tableName"));
    column->addWidget(m_name);
    column->addSpacing(8);

    m_seats = new FloorStepper([this](int v) { edit([v](floor::ETable &t) { t.seats = v; }); });
    m_seats->setObjectName(QStringLiteral("seats"));
    column->addWidget(m_seats);
    column->addSpacing(4);

    auto *segments = new QHBoxLayout;
    segments->setSpacing(0);
    m_square = new FloorToolButton(kSquareIcon, QString());
    m_round = new FloorToolButton(kCircleIcon, QString());
    for (FloorToolButton *segment : {m_square, m_round}) {
        // Taken by value into the handler, as the loop variable is gone when a click comes.
        const bool round = segment == m_round;
        segment->setObjectName(round ? QStringLiteral("shapeRound") : QStringLiteral("shapeSquare"));
        connect(segment, &QAbstractButton::clicked, this, [this, round] {
            // A round table keeps height equal to width: 120 by 80 becomes 120 by 120. Going back
            // to square leaves 120 by 120, as the old height is not kept.
            edit([round](floor::ETable &t) {
                t.round = round;
                if (round)
                    t.height = t.width;
            });
        });
        segments->addWidget(segment, 1);
    }
    column->addLayout(segments);
    column->addSpacing(4);

    m_width = new FloorStepper([this](int v) {
        // The same rule for a new width: the height stepper is hidden for a round table, so the
        // height has to follow here.
        edit([v](floor::ETable &t) {
            t.width = v;
            if (t.round)
                t.height = v;
        });
    });
    m_width->setObjectName(QStringLiteral("width"));
    m_height = new FloorStepper([this](int v) { edit([v](floor::ETable &t) { t.height = v; }); });
    m_height->setObjectName(QStringLiteral("height"));
    m_font = new FloorStepper([this](int v) { edit([v](floor::ETable &t) { t.fontSize = v; }); });
    m_font->setObjectName(QStringLiteral("font"));
    m_rotation =
        new FloorRotationControls([this](int v) { edit([v](floor::ETable &t) { t.rotation = v; }); });
    column->addWidget(m_width);
    column->addWidget(m_height);
    column->addWidget(m_font);
    column->addWidget(m_rotation);

    m_hallRow = new QWidget;
    auto *hall = new QVBoxLayout(m_hallRow);
    hall->setContentsMargins(0, 8, 0, 0);
    hall->setSpacing(4);
    m_hallLabel = plainLabel(QString(), 12, 400, 0xFF8E8E93);
    m_hallBox = new QComboBox;
    m_hallBox->setObjectName(QStringLiteral("hall"));
    kit::setFont(m_hallBox, 15);
    m_hallBox->setMinimumHeight(40);
    // activated comes from the user's choice alone, not from setCurrentIndex or clear, so
    // refilling the box in setData moves no table. Picking the hall the table is already in does
    // nothing.
    connect(m_hallBox, &QComboBox::activated, this, [this](int at) {
        const QString chosen = m_hallBox->itemData(at).toString();
        if (chosen != m_table->zone)
            m_do.moveToHall(chosen);
    });
    hall->addWidget(m_hallLabel);
    hall->addWidget(m_hallBox);
    column->addWidget(m_hallRow);

    m_actions =
        new FloorItemActions({.remove = m_do.remove, .duplicate = m_do.duplicate, .unplace = m_do.takeOff});
    column->addWidget(m_actions);
}

// Hands the mutation on without running it; its values are captured by copy, so it stays valid
// after the handler returns.
void FloorTableProps::edit(std::function<void(floor::ETable &)> mutation)
{
    m_do.change(std::move(mutation));
}

void FloorTableProps::setData(const QStringList &halls, const QStringList &hallLabels, const FloorEditorL &t)
{
    const floor::ETable &table = *m_table;
    m_name->setLabel(t.name);
    m_seats->setData(t.seats, {table.seats, 1, 1, 50});
    m_square->setText(t.shapeSquare);
    m_round->setText(t.shapeRound);
    m_square->setSelected(!table.round);
    m_round->setSelected(table.round);
    m_width->setData(t.width, {floor::planUnits(table.width), 10, 40, 600});
    m_height->setVisible(!table.round);
    m_height->setData(t.height, {floor::planUnits(table.height), 10, 40, 600});
    // A table without a font size shows 22; nothing is written until a step, which then gives the
    // table a size of its own.
    m_font->setData(t.font, {table.fontSize.value_or(kDefaultFont), 2, 10, 80});
    m_rotation->setData(t, table.rotation);

    m_hallRow->setVisible(halls.size() >= 2);
    m_hallLabel->setText(t.hall);
    // Refilled when the halls differ or the box and the labels differ in count; otherwise the
    // labels are rewritten in place, as after a change of language. The count check also keeps
    // setItemText within the items there are.
    if (halls != m_halls || m_hallBox->count() != hallLabels.size()) {
        m_halls = halls;
        m_hallBox->clear();
        // value(i) gives an empty label when there are fewer labels than halls.
        for (qsizetype i = 0; i < halls.size(); ++i)
            m_hallBox->addItem(hallLabels.value(i), halls[i]);
    } else {
        for (qsizetype i = 0; i < hallLabels.size(); ++i)
            m_hallBox->setItemText(int(i), hallLabels[i]);
    }
    // Nothing shown when the table's hall is not among them.
    m_hallBox->setCurrentIndex(int(halls.indexOf(table.zone)));
    m_actions->setTexts(t);
}

} // namespace velk::floor
