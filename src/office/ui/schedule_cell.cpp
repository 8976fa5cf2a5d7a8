/*
 * Shows one staff member's shifts on one day as a column of chips with a plus under them, and
 * reports taps through a single callback. setShifts() can be called again with new data: it keeps
 * the list, adds chips when there are too few and hides the spare ones, so chip i stands for shift
 * i.
 */
#include "office/ui/schedule_cell.h"

#include "i18n/string_table.h"
#include "kit/icons.h"
#include "kit/office/office_icon_button.h"
#include "kit/theme.h"
#include "office/schedule_week.h"
#include "office/stock_captions.h"
#include "office/ui/shift_chip.h"

#include <QPainter>
#include <QVBoxLayout>

namespace velk::office {

ScheduleCell::ScheduleCell(std::function<void(std::optional<Json>)> onEdit, QWidget *parent)
    : QWidget(parent)
    , m_onEdit(std::move(onEdit))
{
    setObjectName(QStringLiteral("scheduleCell"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(6, 8, 6, 8);
    m_column->setSpacing(4);
    m_add = new OfficeIconButton(kit::icon::add, 18, rgba(palette::officeSecondary), 14, this);
    m_add->setObjectName(QStringLiteral("scheduleAdd"));
    m_add->setCursor(Qt::PointingHandCursor);
    connect(m_add, &QAbstractButton::clicked, this, [this] { m_onEdit(std::nullopt); });
    m_column->addWidget(m_add);
    m_column->addStretch(1);
}

QList<ShiftChip *> ScheduleCell::chips() const
{
    // The chips are never dropped, so the hidden spare ones past the current shifts are cut off
    // here.
    return m_chips.mid(0, m_shifts.size());
}

void ScheduleCell::setShifts(const QList<Json> &shifts, const QString &anotherShiftTip, const QString &place)
{
    m_add->setObjectName(QStringLiteral("scheduleAdd-") + place);
    m_shifts = shifts;
    while (m_chips.size() < shifts.size()) {
        auto *chip = new ShiftChip(this);
        // The chip keeps its index, not its shift, so a reused chip hands on the newest data.
        const qsizetype index = m_chips.size();
        connect(chip, &QAbstractButton::clicked, this, [this, index] {
            if (index < m_shifts.size())
                m_onEdit(m_shifts[index]);
        });
        // Chips go in at 0, 1, 2 and so on, which keeps the plus and the stretch behind them.
        m_column->insertWidget(int(index), chip);
        m_chips.append(chip);
    }
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        ShiftChip *chip = m_chips[i];
        const bool used = i < shifts.size();
        chip->setVisible(used);
        if (!used)
            continue;
        // With place "u-cashier-0", the second chip is named "scheduleShift-u-cashier-0-1".
        chip->setObjectName(QStringLiteral("scheduleShift-") + place + u'-' + QString::number(i));
        chip->setText(figuresInSentence(shiftTimesText(shifts[i])));
        chip->setToolTip(memberText(shifts[i], "note"));
    }
    // Empty, the plus is the whole cell; under chips, a small one of its own.
    const bool empty = shifts.isEmpty();
    m_add->setToolTip(empty ? QString() : anotherShiftTip);
    m_column->setStretchFactor(m_add, empty ? 1 : 0);
    // The last layout item is the stretch added in the constructor; it has no widget, so it is
    // reached by position.
    m_column->setStretch(m_column->count() - 1, empty ? 0 : 1);
    m_column->setContentsMargins(empty ? QMargins(1, 1, 1, 1) : QMargins(6, 8, 6, 8));
    m_add->setMinimumHeight(empty ? 0 : 22);
    m_add->setMaximumHeight(empty ? QWIDGETSIZE_MAX : 22);
    m_add->setSizePolicy(QSizePolicy::Expanding, empty ? QSizePolicy::Expanding : QSizePolicy::Fixed);
}

void ScheduleCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(rgba(palette::officeOutline));
    const int x = isRightToLeft() ? width() - 1 : 0;
    painter.drawLine(x, 0, x, height());
}

} // namespace velk::office
