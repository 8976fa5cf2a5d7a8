/*
 * Shows the hour and minute of a shared DateTimeEntry and steps them with four buttons. The page
 * keeps no copy of the time: a click changes the entry, and refresh then reads both figures back,
 * so the labels show whatever the entry made of the step. Confirming closes the page with true,
 * which only says that it was confirmed; the caller takes the time from the entry it shares with
 * the page.
 */
#include "kit/till/time_page.h"

#include "core/date_time_entry.h"
#include "i18n/l.h"
#include "kit/icons.h"
#include "kit/navigator.h"
#include "kit/office/office_icon_button.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/till/display_box.h"
#include "kit/till/primary_button.h"
#include "kit/till/till_controls.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velk::kit {

namespace {

QAbstractButton *clockStepButton(QChar glyph, const QString &name, QWidget *parent)
{
    auto *button = new OfficeIconButton(glyph, 36, rgba(palette::tillText), 28, parent);
    button->setObjectName(name);
    button->setFixedSize(64, 48);
    // A held button then emits clicked repeatedly, so holding it steps on through the same handler
    // as single taps.
    button->setAutoRepeat(true);
    return button;
}

// Keeps the figures two places wide: 7 becomes "07", 12 stays "12".
QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

} // namespace

TimePage::TimePage(std::shared_ptr<DateTimeEntry> entry, QWidget *parent)
    : QWidget(parent)
    , m_entry(std::move(entry))
{
    setObjectName(QStringLiteral("timePage"));
    new ScreenPlaces(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(16);

    // Hours stand left of minutes in every writing direction.
    auto *clock = new QWidget(this);
    clock->setLayoutDirection(Qt::LeftToRight);
    auto *grid = new QGridLayout(clock);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(6);
    m_hourUp = clockStepButton(kit::icon::expandLess, QStringLiteral("hourUp"), clock);
    m_hourDown = clockStepButton(kit::icon::expandMore, QStringLiteral("hourDown"), clock);
    m_minuteUp = clockStepButton(kit::icon::expandLess, QStringLiteral("minuteUp"), clock);
    m_minuteDown = clockStepButton(kit::icon::expandMore, QStringLiteral("minuteDown"), clock);
    auto *hourBox = new DisplayBox(clock);
    m_hour = hourBox->addLine(40, 700, palette::tillText);
    m_hour->setObjectName(QStringLiteral("hour"));
    m_hour->setAlignment(Qt::AlignCenter);
    auto *minuteBox = new DisplayBox(clock);
    m_minute = minuteBox->addLine(40, 700, palette::tillText);
    m_minute->setObjectName(QStringLiteral("minute"));
    m_minute->setAlignment(Qt::AlignCenter);
    auto *colon = new QLabel(QStringLiteral(":"), clock);
    setDisplayFont(colon);
    // A grid of three rows and three columns: the colon stands only in the middle row, level with
    // the figures, while the step buttons sit above and below their own figure.
    grid->addWidget(m_hourUp, 0, 0, Qt::AlignCenter);
    grid->addWidget(hourBox, 1, 0);
    grid->addWidget(m_hourDown, 2, 0, Qt::AlignCenter);
    grid->addWidget(colon, 1, 1, Qt::AlignCenter);
    grid->addWidget(m_minuteUp, 0, 2, Qt::AlignCenter);
    grid->addWidget(minuteBox, 1, 2);
    grid->addWidget(m_minuteDown, 2, 2, Qt::AlignCenter);
    column->addWidget(clock);

    // One handler serves all four buttons: each passes its step for one figure and 0 for the
    // other.
    const auto step = [this](QAbstractButton *button, int hours, int minutes) {
        connect(button, &QAbstractButton::clicked, this, [this, hours, minutes] {
            m_entry->stepHour(hours);
            m_entry->stepMinute(minutes);
            // Both labels are rewritten after either kind of step, so the page need not know which
            // figures the entry changed.
            refresh();
        });
    };
    step(m_hourUp, 1, 0);
    step(m_hourDown, -1, 0);
    step(m_minuteUp, 0, 1);
    step(m_minuteDown, 0, -1);

    m_confirm = new PrimaryButton(
        l().done, [this] { Navigator::of(this)->popFromWith(this, true); }, std::nullopt, this);
    column->addWidget(m_confirm);
    // The labels have no text until this first call.
    refresh();
}

void TimePage::refresh()
{
    m_hour->setText(twoDigits(m_entry->hour()));
    m_minute->setText(twoDigits(m_entry->minute()));
}

} // namespace velk::kit
