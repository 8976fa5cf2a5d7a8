/*
 * Lays out the week as two columns side by side, the names and the seven days, of which only the
 * days scroll sideways. No shared layout keeps the rows level, so both sides get the same head
 * height, the same one-pixel line and the same fixed row height. setData() keeps the staff and
 * days, fills rows from rowAt() and sets their heights; then placeColumns() sets the widths and
 * fitDaysHeight() the height of the days' scroll area. A resize runs the last two again. A tap in
 * a cell goes out through the edit callback with the member and day looked up at that moment.
 */
#include "office/ui/schedule_grid.h"

#include "i18n/schedule_l.h"
#include "kit/clamped_text.h"
#include "kit/plain_label.h"
#include "kit/theme.h"
#include "office/office_rules.h"
#include "office/schedule_load.h"
#include "office/schedule_week.h"
#include "office/stock_captions.h"
#include "office/ui/schedule_cell.h"
#include "shell/business_day.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace velk::office {

namespace {

// Used for the staff head and the day heads alike; if they differed, the names would sit off their
// days' rows.
constexpr int kHeadHeight = 48;

QWidget *scheduleLine(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette colours = line->palette();
    colours.setColor(QPalette::Window, rgba(palette::officeOutline));
    line->setPalette(colours);
    return line;
}

// The rounded dark panel the grid sits in.
class SchedulePanel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintRoundedFill(painter, this, palette::officeSurface, 10);
    }
};

// A day's head: a line at its start edge, like the cells under it.
class ScheduleHeadCell : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(rgba(palette::officeOutline));
        // Right-to-left puts the start edge at the last pixel column, width() - 1; at width() the
        // line would fall outside the widget.
        const int x = isRightToLeft() ? width() - 1 : 0;
        painter.drawLine(x, 0, x, height());
    }
};

QScrollArea *bareScroll(QWidget *content, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(false);
    // setWidget() takes ownership of the content and turns its auto fill on, so the switch to
    // false has to come after this call.
    scroll->setWidget(content);
    // The scroll area fills what it holds; the panel under it shows through.
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setAutoFillBackground(false);
    return scroll;
}

} // namespace

ScheduleGrid::ScheduleGrid(OnEdit onEdit, QWidget *parent)
    : QWidget(parent)
    , m_onEdit(std::move(onEdit))
{
    setObjectName(QStringLiteral("scheduleGrid"));
    m_panel = new SchedulePanel;
    m_panel->setObjectName(QStringLiteral("schedulePanel"));
    auto *across = new QHBoxLayout(m_panel);
    across->setContentsMargins(0, 0, 0, 0);
    across->setSpacing(0);

    m_names = new QWidget(m_panel);
    m_nameColumn = new QVBoxLayout(m_names);
    m_nameColumn->setContentsMargins(0, 0, 0, 0);
    m_nameColumn->setSpacing(0);
    auto *staffHead = new QWidget(m_names);
    staffHead->setFixedHeight(kHeadHeight);
    auto *staffHeadRow = new QHBoxLayout(staffHead);
    staffHeadRow->setContentsMargins(12, 0, 8, 0);
    m_staffHead = plainLabel(QString(), 12, 500, palette::officeSecondary, staffHead);
    staffHeadRow->addWidget(m_staffHead);
    m_nameColumn->addWidget(staffHead);
    // Both sides are held to the top, so the rows stay level when the days' side is taller by its
    // scroll bar.
    across->addWidget(m_names, 0, Qt::AlignTop);

    m_dayColumns = new QWidget;
    m_dayColumns->setObjectName(QStringLiteral("scheduleDays"));
    m_dayColumn = new QVBoxLayout(m_dayColumns);
    m_dayColumn->setContentsMargins(0, 0, 0, 0);
    m_dayColumn->setSpacing(0);
    // The scroll area does not resize this widget, so its own layout keeps it at its size hint as
    // rows and widths change.
    m_dayColumn->setSizeConstraint(QLayout::SetFixedSize);
    auto *heads = new QWidget(m_dayColumns);
    auto *headRow = new QHBoxLayout(heads);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(0);
    for (int i = 0; i < 7; ++i) {
        Head head;
        head.cell = new ScheduleHeadCell(heads);
        head.cell->setObjectName(QStringLiteral("scheduleDayHead"));
        head.cell->setFixedHeight(kHeadHeight);
        auto *column = new QVBoxLayout(head.cell);
        column->setContentsMargins(4, 6, 4, 6);
        column->setSpacing(0);
        head.weekday = plainLabel(QString(), 14, 600, palette::officeText, head.cell);
        head.weekday->setAlignment(Qt::AlignCenter);
        head.date = plainLabel(QString(), 12, 400, palette::officeSecondary, head.cell);
        head.date->setAlignment(Qt::AlignCenter);
        column->addWidget(head.weekday);
        column->addWidget(head.date);
        headRow->addWidget(head.cell);
        m_heads.append(head);
    }
    m_dayColumn->addWidget(heads);
    m_daysScroll = bareScroll(m_dayColumns, m_panel);
    m_daysScroll->setObjectName(QStringLiteral("scheduleDaysScroll"));
    m_daysScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_daysScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Needed to hear when the days' layout changes, since the scroll area's fixed height must
    // follow it.
    m_dayColumns->installEventFilter(this);
    across->addWidget(m_daysScroll, 1, Qt::AlignTop);

    auto *panelHolder = new QWidget;
    auto *holderColumn = new QVBoxLayout(panelHolder);
    holderColumn->setContentsMargins(16, 0, 16, 16);
    holderColumn->addWidget(m_panel);
    holderColumn->addStretch(1);
    m_scroll = bareScroll(panelHolder, this);
    // Resizable, unlike the days' scroll area: the holder takes the viewport's width, so only the
    // height is left to scroll.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
}

// Builds rows until the index exists, then returns that row. The reference holds only until m_rows
// grows, so finish with it before asking for a row not yet built. A new row has no column widths
// or fixed height yet; setData() sees to these.
ScheduleGrid::Row &ScheduleGrid::rowAt(qsizetype index)
{
    while (m_rows.size() <= index) {
        Row row;
        const qsizetype at = m_rows.size();
        row.nameLine = scheduleLine(m_names);
        row.nameCell = new QWidget(m_names);
        row.nameCell->setObjectName(QStringLiteral("scheduleName"));
        auto *nameRow = new QHBoxLayout(row.nameCell);
        nameRow->setContentsMargins(12, 4, 8, 4);
        row.name = new ClampedText(14, 500, palette::officeText, 2, row.nameCell);
        row.name->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        nameRow->addWidget(row.name);
        m_nameColumn->addWidget(row.nameLine);
        m_nameColumn->addWidget(row.nameCell);

        row.daysLine = scheduleLine(m_dayColumns);
        row.days = new QWidget(m_dayColumns);
        auto *cells = new QHBoxLayout(row.days);
        cells->setContentsMargins(0, 0, 0, 0);
        cells->setSpacing(0);
        for (int day = 0; day < 7; ++day) {
            auto *cell = new ScheduleCell(
                [this, at, day](std::optional<Json> shift) {
                    // Rows past m_shownRows are hidden but still exist, and m_staff may be shorter
                    // than m_rows, so the index is checked at the tap.
                    if (at < m_shownRows && day < m_days.size())
                        m_onEdit(m_staff[at], m_days[day], std::move(shift));
                },
                row.days);
            cells->addWidget(cell);
            row.cells.append(cell);
        }
        m_dayColumn->addWidget(row.daysLine);
        m_dayColumn->addWidget(row.days);
        m_rows.append(row);
    }
    return m_rows[index];
}

void ScheduleGrid::setData(const ScheduleLoad &load)
{
    const ScheduleL &t = scheduleL();
    m_staffHead->setText(t.staffHead);
    // Staff without a value is treated as an empty list, which leaves all rows hidden.
    m_staff = load.staff().value_or(QList<Json>());
    m_days = load.days();
    const QString today = load.today();
    for (qsizetype i = 0; i < m_heads.size(); ++i) {
        const QString day = m_days.value(i);
        const bool isToday = day == today;
        m_heads[i].weekday->setText(weekdayShort(t, day));
        setLabelColour(m_heads[i].weekday, isToday ? palette::accent : palette::officeText);
        m_heads[i].weekday->setProperty("today", isToday);
        m_heads[i].date->setText(shell::ddmm(day));
    }
    const auto &byUserDay = load.byUserDay();
    for (qsizetype i = 0; i < m_staff.size(); ++i) {
        Row &row = rowAt(i);
        const QString id = memberText(m_staff[i], "id");
        int most = 0;
        for (qsizetype day = 0; day < row.cells.size(); ++day) {
            // A member and day with no entry yield an empty list, which also clears the chips of
            // an earlier load.
            const QList<Json> shifts = byUserDay.value(userDayKey(id, m_days.value(day)));
            most = std::max(most, int(shifts.size()));
            row.cells[day]->setShifts(shifts, t.anotherShift, id + u'-' + QString::number(day));
        }
        // The fullest day decides for the whole row: with 0, 2, 1, 0, 0, 3 and 0 shifts, the
        // height is the one for 3. It goes to the name and the days alike.
        row.height = scheduleRowHeight(most);
        row.name->setText(memberText(m_staff[i], "name"));
        row.nameCell->setFixedHeight(row.height);
        row.days->setFixedHeight(row.height);
    }
    // Set once rows for the whole staff exist, since rowHeight() and cell() take it as the bound
    // for indexing m_rows.
    m_shownRows = m_staff.size();
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const bool used = i < m_shownRows;
        for (QWidget *part : {m_rows[i].nameLine, m_rows[i].nameCell, m_rows[i].daysLine, m_rows[i].days})
            part->setVisible(used);
    }
    // Rows just built have no column widths until this runs.
    placeColumns();
}

// Zero for a row out of range or hidden, even if an older load left a height in it.
int ScheduleGrid::rowHeight(int row) const
{
    return row >= 0 && row < m_shownRows ? m_rows[row].height : 0;
}

ScheduleCell *ScheduleGrid::cell(int row, int day) const
{
    if (row < 0 || row >= m_shownRows || day < 0 || day >= m_rows[row].cells.size())
        return nullptr;
    return m_rows[row].cells[day];
}

QString ScheduleGrid::dayHead(int day) const
{
    if (day < 0 || day >= m_heads.size())
        return {};
    return m_heads[day].weekday->text() + u' ' + m_heads[day].date->text();
}

// Reads the flag setData() left on the label, so it gives false before the first load.
bool ScheduleGrid::headIsToday(int day) const
{
    return day >= 0 && day < m_heads.size() && m_heads[day].weekday->property("today").toBool();
}

void ScheduleGrid::placeColumns()
{
    const int width = this->width();
    const bool phone = officeSizeOf(width) == OfficeSize::Phone;
    m_nameWidth = phone ? 112 : 168;
    // The 32 is the panel holder's two side margins of 16. At width 1200, not a phone, (1200 - 32
    // - 168) / 7 gives 142, and the seven days take 994 of the 1000 pixels left. On a phone at
    // 400, 256 / 7 gives 36, raised to 92: the days then take 644 pixels and scroll.
    m_dayWidth = std::clamp((width - 32 - m_nameWidth) / 7, phone ? 92 : 104, 220);
    m_names->setFixedWidth(m_nameWidth);
    for (const Head &head : m_heads)
        head.cell->setFixedWidth(m_dayWidth);
    for (const Row &row : m_rows) {
        row.daysLine->setFixedWidth(7 * m_dayWidth);
        for (ScheduleCell *cell : row.cells)
            cell->setFixedWidth(m_dayWidth);
    }
    fitDaysHeight();
}

void ScheduleGrid::fitDaysHeight()
{
    // The days scroll sideways only: as tall as their rows, and the bar's
    // height more while they are wider than the room for them.
    m_dayColumns->adjustSize();
    // The same 32 as in placeColumns(); both must change with the holder's margins.
    const int room = width() - 32 - m_nameWidth;
    const bool wider = m_dayColumns->width() > room;
    const int bar = wider ? m_daysScroll->horizontalScrollBar()->sizeHint().height() : 0;
    m_daysScroll->setFixedHeight(m_dayColumns->sizeHint().height() + bar);
}

void ScheduleGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeColumns();
}

bool ScheduleGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_dayColumns && event->type() == QEvent::LayoutRequest)
        fitDaysHeight();
    return QWidget::eventFilter(watched, event);
}

} // namespace velk::office
