/*
 * Lets the user pick a start and an end day on one calendar in a modal and hands the pair to the
 * awaiting caller. Each tap changes two optional dates, from which the marks and the state of Done
 * are then derived again. Done closes the modal with the range, while Cancel closes it without a
 * value.
 */
#include "kit/office/office_date_range.h"

#include "i18n/current_language.h"
#include "i18n/l.h"
#include "kit/kit_button.h"
#include "kit/modal.h"
#include "kit/theme.h"
#include "platform/clock.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCalendarWidget>
#include <QTextCharFormat>

#include <functional>

namespace velk::kit {

namespace {

// A calendar on which the first tap picks the start and the second the end
// (either order); the days between are marked.
class RangeBody : public QWidget
{
public:
    RangeBody(std::optional<OfficeDateRange> initial, QWidget *modal)
        : QWidget(modal)
    {
        // Every colour role is given explicitly, so the calendar reads dark on white whatever
        // palette surrounds the modal.
        QPalette light;
        light.setColor(QPalette::Window, Qt::white);
        light.setColor(QPalette::Base, Qt::white);
        light.setColor(QPalette::AlternateBase, QColor(0xF2, 0xF2, 0xF7));
        light.setColor(QPalette::WindowText, QColor(0x1C, 0x1C, 0x1E));
        light.setColor(QPalette::Text, QColor(0x1C, 0x1C, 0x1E));
        light.setColor(QPalette::ButtonText, QColor(0x1C, 0x1C, 0x1E));
        light.setColor(QPalette::Button, QColor(0xF2, 0xF2, 0xF7));
        light.setColor(QPalette::Highlight, rgba(palette::actionFill));
        light.setColor(QPalette::HighlightedText, Qt::white);
        light.setColor(QPalette::Disabled, QPalette::Text, QColor(0xAE, 0xAE, 0xB2));
        setPalette(light);
        setAutoFillBackground(true);

        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(16, 12, 16, 16);
        column->setSpacing(12);
        m_calendar = new QCalendarWidget(this);
        m_calendar->setObjectName(QStringLiteral("rangeCalendar"));
        m_calendar->setLocale(QLocale(currentLanguage()));
        m_calendar->setFirstDayOfWeek(Qt::Monday);
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        const auto [first, last] = officeRangeBounds();
        // The calendar reports clicks only on days inside this span, so tap() needs no range check
        // of its own.
        m_calendar->setDateRange(first, last);
        // An initial range counts as complete: Done is enabled at once, and the next tap starts a
        // new range.
        if (initial) {
            m_start = initial->start;
            m_end = initial->end;
            m_calendar->setSelectedDate(initial->end);
        }
        connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate date) { tap(date); });
        column->addWidget(m_calendar);

        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(12);
        auto *cancel = new KitButton(l().cancel,
                                     {.kind = KitButton::Kind::Outlined,
                                      .label = rgba(palette::actionFill),
                                      .outline = QColor(0xC7, 0xC7, 0xCC),
                                      .minHeight = 48},
                                     this);
        cancel->setObjectName(QStringLiteral("rangeCancel"));
        m_done = new KitButton(
            l().done, {.kind = KitButton::Kind::Filled, .fill = rgba(palette::actionFill), .minHeight = 48},
            this);
        m_done->setObjectName(QStringLiteral("rangeDone"));
        connect(cancel, &QAbstractButton::clicked, cancel,
                [cancel] { Navigator::of(cancel)->popFrom(cancel); });
        connect(m_done, &QAbstractButton::clicked, m_done, [this] {
            // Both dates are dereferenced below, so the test stays even though Done is disabled
            // until both are set.
            if (m_start && m_end)
                Navigator::of(this)->popFromWith(this, OfficeDateRange{*m_start, *m_end});
        });
        buttons->addWidget(cancel, 1);
        buttons->addWidget(m_done, 1);
        column->addLayout(buttons);
        paintRange();
    }

    // Starts a range when there is none or the last one is complete, otherwise closes the open
    // one. Tapping the 12th and then the 5th gives 5 to 12 after the swap; a third tap on the 20th
    // drops the end and starts again at 20. The same day tapped twice is a range of one day.
    void tap(QDate date)
    {
        if (!m_start || m_end) {
            m_start = date;
            m_end.reset();
        } else {
            m_end = date;
            if (*m_end < *m_start)
                std::swap(*m_start, *m_end);
        }
        paintRange();
    }

private:
    // Has to run after every change of the dates, and only once the calendar and Done exist, hence
    // its place at the end of the constructor.
    void paintRange()
    {
        // A null date clears the formats of all days, so the marks of the previous range do not
        // linger.
        m_calendar->setDateTextFormat(QDate(), QTextCharFormat());
        if (m_start) {
            QTextCharFormat marked;
            marked.setBackground(QColor(0xD6, 0xE8, 0xFF));
            // With only a start chosen the loop covers that one day, so the first tap is visible
            // at once.
            const QDate last = m_end.value_or(*m_start);
            for (QDate d = *m_start; d <= last && d.isValid(); d = d.addDays(1))
                m_calendar->setDateTextFormat(d, marked);
        }
        m_done->setEnabled(m_start && m_end);
    }

    QCalendarWidget *m_calendar = nullptr;
    KitButton *m_done = nullptr;
    // The end is set only while the start is; a start alone means the range is half chosen.
    std::optional<QDate> m_start;
    std::optional<QDate> m_end;
};

} // namespace

std::pair<QDate, QDate> officeRangeBounds()
{
    // Converted to local time before the date is taken, as near midnight the day can differ
    // between zones. On 14 March 2025 the bounds are 1 January 2022 and 14 March 2025.
    const QDate today = Clock::instance().now().toLocalTime().date();
    return {QDate(today.year() - 3, 1, 1), today};
}

// The body is a child of the modal, and the result type named here has to match what Done pops
// with.
QCoro::Task<std::optional<OfficeDateRange>> pickOfficeRange(QWidget *view,
                                                            std::optional<OfficeDateRange> initial)
{
    ModalOptions options{.backgroundColor = Qt::white, .foregroundColor = QColor(0x1C, 0x1C, 0x1E)};
    // A local: a temporary std::function inside co_await is destroyed twice.
    const ModalBuilder builder = [initial](QWidget *modal) { return new RangeBody(initial, modal); };
    co_return co_await showCenteredModal<OfficeDateRange>(view, builder, 400, options);
}

} // namespace velk::kit
