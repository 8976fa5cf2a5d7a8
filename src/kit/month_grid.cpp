/*
 * Shows one month as 42 day buttons below a title and two arrows. The shared MonthPages object
 * holds the month, the picked date and the limits, and this widget draws what it reports. An arrow
 * moves the month there and calls refresh(), which reads the dates into m_shown and puts them on
 * the existing cells by index. A click takes the same index back to a date, offers it to
 * pickDate() and emits dayPicked() when that returns true.
 */
#include "kit/month_grid.h"

#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/office/office_icon_button.h"
#include "kit/theme.h"
#include "kit/till/till_controls.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velk::kit {

namespace {

constexpr int kDayCell = 44;

// Some languages write month names in small letters, which would look wrong at the start of the
// title: "mars" becomes "Mars".
QString capitalisedMonth(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// One day of the grid: a round cell, accent when it is the picked day,
// dimmed for the neighbouring months' days and faint out of bounds.
class DayCell : public QAbstractButton
{
public:
    DayCell(MonthGridLook look, QWidget *parent)
        : QAbstractButton(parent)
        , m_look(look)
    {
        setFixedSize(kDayCell, kDayCell);
        setCursor(Qt::PointingHandCursor);
        // Neither a click nor Tab moves the focus to a day, so the grid does not take it from
        // another field.
        setFocusPolicy(Qt::NoFocus);
        kit::setFont(this, 16, 500);
    }

    void setDay(const QDate &day, bool inMonth, bool picked)
    {
        setText(QString::number(day.day()));
        setObjectName(QStringLiteral("day ") + day.toString(Qt::ISODate));
        m_inMonth = inMonth;
        m_picked = picked;
        // Setting an unchanged text repaints nothing, and Qt does not know the two flags, so the
        // repaint is requested here.
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath circle;
        // The inset of 2 on each side leaves a circle 40 across in the 44 cell.
        circle.addEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
        if (m_picked && isEnabled())
            painter.fillPath(circle, rgba(palette::accent));
        if (isEnabled())
            kPressButtonStyle.paintBackground(painter, circle, isDown());
        // Disabled comes first: a picked day out of bounds loses both its accent and its bright
        // text. Among enabled days the picked one wins over the dimming of a neighbouring month.
        QRgb ink = m_picked && isEnabled() ? palette::tillText : m_look.text;
        if (!isEnabled())
            ink = palette::tillDisabled;
        else if (!m_inMonth && !m_picked)
            ink = m_look.secondary;
        painter.setPen(rgba(ink));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    MonthGridLook m_look;
    bool m_inMonth = true;
    bool m_picked = false;
};

} // namespace

MonthGrid::MonthGrid(std::shared_ptr<core::MonthPages> pages, MonthGridLook look, QWidget *parent)
    : QWidget(parent)
    , m_pages(std::move(pages))
    , m_look(look)
{
    const QLocale locale = interfaceLocale();
    // Read once and kept, because the weekday names below are placed once; refresh() has to ask
    // for dates with the same first day, or they would stand under the wrong names.
    m_weekStart = locale.firstDayOfWeek();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(8);

    // The arrows point the way the months run in the writing direction.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    auto *header = new QHBoxLayout;
    m_previous = new OfficeIconButton(rtl ? kit::icon::chevronRight : kit::icon::chevronLeft, 28,
                                      rgba(m_look.text), 20, this);
    m_previous->setObjectName(QStringLiteral("previousMonth"));
    m_previous->setFixedSize(kDayCell, kDayCell);
    m_next = new OfficeIconButton(rtl ? kit::icon::chevronLeft : kit::icon::chevronRight, 28,
                                  rgba(m_look.text), 20, this);
    m_next->setObjectName(QStringLiteral("nextMonth"));
    m_next->setFixedSize(kDayCell, kDayCell);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("monthTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    setTextColour(m_title, m_look.text);
    kit::setFont(m_title, 17, 600);
    header->addWidget(m_previous);
    header->addWidget(m_title, 1);
    header->addWidget(m_next);
    column->addLayout(header);
    connect(m_previous, &QAbstractButton::clicked, this, [this] {
        m_pages->showPreviousMonth();
        refresh();
    });
    connect(m_next, &QAbstractButton::clicked, this, [this] {
        m_pages->showNextMonth();
        refresh();
    });

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < 7; ++i) {
        // Qt counts weekdays from 1 for Monday to 7 for Sunday. With a week that starts on Sunday,
        // column 0 gives (7 - 1 + 0) % 7 + 1 = 7 and column 1 gives 7 % 7 + 1 = 1.
        const int weekday = (int(m_weekStart) - 1 + i) % 7 + 1;
        QLabel *name =
            tillLabel(locale.dayName(weekday, QLocale::ShortFormat), 12, 600, m_look.secondary, this, false);
        name->setAlignment(Qt::AlignCenter);
        grid->addWidget(name, 0, i);
    }
    // Six weeks hold any month: 31 days that start in the last column need 6 + 31 = 37 cells. The
    // cells are made once and reused for each month.
    for (int i = 0; i < 42; ++i) {
        auto *cell = new DayCell(m_look, this);
        // The index is captured and not a date, since the same cell stands for another day after
        // each change of month.
        connect(cell, &QAbstractButton::clicked, this, [this, i] {
            const QDate day = m_shown.value(i);
            if (m_pages->pickDate(day))
                emit dayPicked(day);
        });
        // Row 0 holds the weekday names, so the days start at row 1: index 8 lands in row 2,
        // column 1.
        grid->addWidget(cell, 1 + i / 7, i % 7, Qt::AlignCenter);
        m_days.append(cell);
    }
    column->addLayout(grid);
    refresh();
}

QAbstractButton *MonthGrid::dayButton(const QDate &day) const
{
    // Days of the neighbouring months are found too while they are on the grid; any other date
    // gives null.
    const qsizetype index = m_shown.indexOf(day);
    return index >= 0 ? m_days[index] : nullptr;
}

void MonthGrid::refresh()
{
    const QLocale locale = interfaceLocale();
    const QDate month = m_pages->month();
    m_title->setText(capitalisedMonth(locale.standaloneMonthName(month.month(), QLocale::LongFormat)) + u' ' +
                     QString::number(month.year()));
    m_previous->setEnabled(m_pages->hasPreviousMonth());
    m_next->setEnabled(m_pages->hasNextMonth());
    m_shown = m_pages->monthGrid(m_weekStart);
    // Cells and dates are matched by position, so monthGrid() must not return more dates than the
    // 42 cells.
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        const QDate day = m_shown[i];
        // The cast holds because the constructor puts nothing but DayCell objects into m_days.
        auto *cell = static_cast<DayCell *>(m_days[i]);
        // Comparing the month number without the year is enough, as six weeks around a month
        // cannot reach the same month of another year.
        cell->setDay(day, day.month() == month.month(), day == m_pages->date());
        cell->setEnabled(m_pages->isSelectable(day));
    }
}

} // namespace velk::kit
