/*
 * Shows the halls as a scrolling row of chips, followed by fixed rename and delete buttons, and
 * passes each click to a callback. setData() compares the given halls and labels with the kept
 * copies and rebuilds the chips only on a difference, while the selected mark is renewed on every
 * call. The add button is made once and put at the end of each rebuilt row. Its text and the
 * tooltips come from setTexts().
 */
#include "floor/ui/editor/floor_hall_tabs.h"

#include "floor/ui/editor/floor_tool_button.h"
#include "kit/edge_fade_scroll.h"
#include "kit/fonts.h"
#include "kit/office/office_chip.h"
#include "kit/office/office_icon_button.h"

#include <QHBoxLayout>
#include <QPainter>

namespace velk::floor {

namespace {

const QColor kHallStrip(0x2C, 0x2C, 0x2E);
const QColor kHallIconGrey(0xAE, 0xAE, 0xB2);
constexpr QChar kHallAddIcon{0xe145};
constexpr QChar kHallEditIcon{0xe3c9};
constexpr QChar kHallDeleteIcon{0xe872};

} // namespace

FloorHallTabs::FloorHallTabs(Actions actions, QWidget *parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    auto *strip = new QHBoxLayout(this);
    strip->setContentsMargins(12, 8, 8, 8);
    strip->setSpacing(4);
    m_add = new FloorToolButton(kHallAddIcon, QString(), true);
    connect(m_add, &QAbstractButton::clicked, this, [this] { m_actions.add(); });
    m_row = new EdgeFadeScroll({m_add}, kHallStrip);
    m_row->setSpacing(8);
    strip->addWidget(m_row, 1);
    m_rename = new OfficeIconButton(kHallEditIcon, 22, kHallIconGrey, 20);
    m_delete = new OfficeIconButton(kHallDeleteIcon, 22, kHallIconGrey, 20);
    connect(m_rename, &QAbstractButton::clicked, this, [this] { m_actions.rename(); });
    connect(m_delete, &QAbstractButton::clicked, this, [this] { m_actions.remove(); });
    strip->addWidget(m_rename);
    strip->addWidget(m_delete);
}

QWidget *FloorHallTabs::renameButton() const
{
    return m_rename;
}

QWidget *FloorHallTabs::deleteButton() const
{
    return m_delete;
}

void FloorHallTabs::setTexts(const QString &addLabel, const QString &renameTip, const QString &deleteTip)
{
    m_add->setText(addLabel);
    m_add->updateGeometry();
    m_rename->setToolTip(renameTip);
    m_delete->setToolTip(deleteTip);
}

void FloorHallTabs::setData(const QStringList &halls, const QStringList &labels, const QString &current)
{
    if (halls != m_halls || labels != m_labels) {
        m_halls = halls;
        m_labels = labels;
        m_chips.clear();
        QList<QWidget *> row;
        for (qsizetype i = 0; i < halls.size(); ++i) {
            // A label list shorter than the hall list gives an empty chip here, since value()
            // returns an empty string past the end.
            auto *chip = new OfficeChip(labels.value(i), false);
            kit::setFont(chip, 14, 600);
            // The hall is captured by value, so the chip reports its own hall and not a position
            // that could shift.
            connect(chip, &QAbstractButton::clicked, this, [this, hall = halls[i]] { m_actions.pick(hall); });
            m_chips.append(chip);
            row.append(chip);
        }
        row.append(m_add);
        m_row->setChildren(row);
    }
    // Runs even when no chip was rebuilt, because the current hall can change while the list stays
    // the same. If current is not among the halls, no chip is selected.
    for (qsizetype i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setSelected(m_halls[i] == current);
}

void FloorHallTabs::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), kHallStrip);
}

} // namespace velk::floor
