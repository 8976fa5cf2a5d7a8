/*
 * Builds one dish row of the kitchen plan and turns taps on it into callbacks. The constructor
 * fixes the cells for the given width class, while setState fills in what changes later: the
 * number, its colour, the manual mark, the reset button and the busy fade. The screen keeps the
 * rows and calls setState again after each change, so a row holds no plan data beyond its labels
 * and two flags.
 */
#include "kitchen/ui/kitchen_plan_dish_row.h"

#include "i18n/kitchen_plan_l.h"
#include "i18n/string_table.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/office/office_icon_button.h"
#include "kit/plain_label.h"
#include "kit/theme.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace velk::kitchen {

namespace {

// The dish table's column weights, as its header has them.
constexpr int kNameWeight = 6;
constexpr int kCategoryWeight = 3;
constexpr int kExpectedWeight = 2;
constexpr int kPortionsWeight = 4;

// A cell that takes its share of the row whatever its text.
void shareWidth(QWidget *cell)
{
    // Ignored drops the cell's size hint and minimum hint, so the stretch weights alone divide the
    // width. Starting from the present policy keeps its vertical part and its height-for-width
    // flag, which wrapped labels need to grow downwards.
    QSizePolicy policy = cell->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    cell->setSizePolicy(policy);
}

} // namespace

KitchenPlanDishRow::KitchenPlanDishRow(Columns columns, Texts texts, std::function<void()> onEdit,
                                       std::function<void()> onReset, QWidget *parent)
    : QWidget(parent)
    , m_onEdit(std::move(onEdit))
{
    const KitchenPlanL &t = kitchenPlanL();
    setObjectName(QStringLiteral("kitchenPlanDish"));
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(0);

    auto *nameCell = new QWidget(this);
    auto *nameColumn = new QVBoxLayout(nameCell);
    nameColumn->setContentsMargins(0, 0, 8, 0);
    nameColumn->setSpacing(2);
    m_name = wrappedLabel(texts.name, 14, 500, palette::officeText, nameCell);
    nameColumn->addWidget(m_name);
    if (columns.phone) {
        QLabel *sub = wrappedLabel(texts.sub, 12, 400, palette::officeSecondary, nameCell);
        sub->setObjectName(QStringLiteral("kitchenPlanDishSub"));
        nameColumn->addWidget(sub);
    }
    shareWidth(nameCell);
    row->addWidget(nameCell, kNameWeight);
    // With each column shown the weights are 6, 3, 2 and 4, so the name gets 6 of 15 parts. On a
    // phone only 6 and 4 remain, and the name gets 6 of 10.
    if (columns.category && !columns.phone) {
        QLabel *category = wrappedLabel(texts.category, 13, 400, palette::officeText, this);
        category->setObjectName(QStringLiteral("kitchenPlanDishCategory"));
        shareWidth(category);
        row->addWidget(category, kCategoryWeight);
    }
    if (!columns.phone) {
        QLabel *expected = plainLabel(texts.expected, 13, 400, palette::officeSecondary, this);
        expected->setObjectName(QStringLiteral("kitchenPlanDishExpected"));
        expected->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        shareWidth(expected);
        row->addWidget(expected, kExpectedWeight);
    }

    auto *portionsCell = new QWidget(this);
    auto *portions = new QHBoxLayout(portionsCell);
    portions->setContentsMargins(8, 0, 0, 0);
    portions->setSpacing(6);
    portions->addStretch(1);
    // On a phone m_mark stays null, which is why setState tests it before use.
    if (!columns.phone) {
        m_mark = plainLabel(t.manual, 12, 500, palette::accent, portionsCell);
        m_mark->setObjectName(QStringLiteral("kitchenPlanManual"));
        portions->addWidget(m_mark);
    }
    auto *reset = new OfficeIconButton(icon::undo, 18, rgba(palette::officeSecondary), 16, portionsCell);
    reset->setObjectName(QStringLiteral("kitchenPlanReset"));
    reset->setToolTip(t.backToAuto);
    // The button takes its own left clicks, so a tap on it resets without also starting an edit
    // through the row's release handler.
    connect(reset, &QAbstractButton::clicked, this, [onReset = std::move(onReset)] {
        if (onReset)
            onReset();
    });
    m_reset = reset;
    portions->addWidget(m_reset);
    m_portions = plainLabel(QString(), 15, 700, palette::officeText, portionsCell);
    m_portions->setObjectName(QStringLiteral("kitchenPlanPortions"));
    portions->addWidget(m_portions);
    portions->addWidget(iconLabel(icon::edit, 16, palette::officeSecondary, portionsCell));
    shareWidth(portionsCell);
    row->addWidget(portionsCell, kPortionsWeight);
    // Hides the mark and the reset button until the screen passes real values. It must come last,
    // as setState uses the labels and button made above.
    setState(0, false, false);
}

void KitchenPlanDishRow::setState(int portions, bool manual, bool busy)
{
    m_manual = manual;
    m_busy = busy;
    m_portions->setText(QString::number(portions));
    setLabelColour(m_portions, manual ? palette::accent : palette::officeText);
    if (m_mark)
        m_mark->setVisible(manual);
    m_reset->setVisible(manual);
    m_reset->setEnabled(!busy);
    if (busy) {
        // The same state may be set many times over, so the effect is made only once. Setting a
        // null effect later makes Qt delete it.
        if (!graphicsEffect()) {
            auto *fade = new QGraphicsOpacityEffect(this);
            fade->setOpacity(0.5);
            setGraphicsEffect(fade);
        }
    } else if (graphicsEffect()) {
        setGraphicsEffect(nullptr);
    }
}

QString KitchenPlanDishRow::name() const
{
    return m_name->text();
}

QString KitchenPlanDishRow::portionsText() const
{
    return m_portions->text();
}

void KitchenPlanDishRow::mousePressEvent(QMouseEvent *event)
{
    // Taken, so the release comes here too.
    event->accept();
}

void KitchenPlanDishRow::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // A busy row stays enabled as a widget, so m_busy is what blocks the edit here. The press made
    // this row the receiver of the release, which can therefore land outside: dragging off the row
    // before letting go cancels the tap.
    if (m_busy || event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    if (m_onEdit)
        m_onEdit();
}

} // namespace velk::kitchen
