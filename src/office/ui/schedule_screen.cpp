/*
 * Builds the week schedule page and ties it to a ScheduleLoad, which supplies the week, the staff,
 * the shifts and the error. Toolbar taps ask it for another week, and its changed signal runs
 * refresh(), which reads it afresh and picks what to show. An outer stack holds the error, the
 * spinner and the content; inside the content, an inner stack holds the grid and the no-staff
 * text. A tap in the grid runs edit(), which opens the shift dialog and passes the result to
 * ScheduleLoad to save or remove.
 */
#include "office/ui/schedule_screen.h"

#include "i18n/schedule_l.h"
#include "i18n/string_table.h"
#include "kit/flow_layout.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_spinner.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "office/schedule_load.h"
#include "office/schedule_week.h"
#include "office/stock_captions.h"
#include "office/ui/schedule_cell.h"
#include "office/ui/schedule_grid.h"
#include "office/ui/shift_chip.h"
#include "office/ui/shift_dialog.h"
#include "platform/clock.h"
#include "shell/business_day.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velk::office {

namespace {

// Made before the screen's own constructor body runs, because the base takes it as an argument;
// the constructor then finds it by this name, so both strings must match.
QWidget *scheduleBody()
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("scheduleBody"));
    return body;
}

KitButton *toolbarButton(const QString &name, QWidget *parent)
{
    auto *button = new KitButton(QString(),
                                 {.kind = KitButton::Kind::Outlined,
                                  .label = rgba(palette::officeText),
                                  .outline = rgba(palette::officeOutline),
                                  .radius = 10,
                                  .sidePadding = 12,
                                  .fontPx = 15},
                                 parent);
    button->setObjectName(name);
    // One height for all three, whatever the script of their labels.
    button->setFixedHeight(44);
    return button;
}

} // namespace

// The refresh action captures this and reads m_load only when called, so it can go to the base
// before m_load is created below.
ScheduleScreen::ScheduleScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : OfficeReportScaffold({.title = scheduleL().title,
                            .onRefresh = [this] { m_load->load(); },
                            .refreshTooltip = scheduleL().refresh,
                            .userId = user.id},
                           scheduleBody(), parent)
{
    const ScheduleL &t = scheduleL();
    setObjectName(QStringLiteral("scheduleScreen"));
    m_load = new ScheduleLoad(std::move(api), std::move(user), platform::Clock::instance(),
                              {.noAccess = t.noAccess, .noConnection = t.noConnection}, this);

    auto *body = findChild<QWidget *>(QStringLiteral("scheduleBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(body);
    m_error = new OfficeLoadError(QString(), {}, m_stack);
    m_error->setObjectName(QStringLiteral("scheduleError"));
    m_spinner = officeLoading(m_stack);

    m_content = new QWidget(m_stack);
    auto *content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 12, 0, 0);
    content->setSpacing(12);
    m_toolbar = new QWidget(m_content);
    m_toolbar->setObjectName(QStringLiteral("scheduleToolbar"));
    auto *flow = new FlowLayout(m_toolbar, 8);
    flow->setContentsMargins(16, 0, 16, 0);
    m_previous = toolbarButton(QStringLiteral("schedulePrevious"), m_toolbar);
    m_range = plainLabel(QString(), 16, 600, palette::officeText, m_toolbar);
    m_range->setObjectName(QStringLiteral("scheduleRange"));
    // As tall as the buttons beside it, which toolbarButton() fixes at 44.
    m_range->setMinimumHeight(44);
    m_range->setAlignment(Qt::AlignCenter);
    m_next = toolbarButton(QStringLiteral("scheduleNext"), m_toolbar);
    m_today = toolbarButton(QStringLiteral("scheduleToday"), m_toolbar);
    for (QWidget *item : {static_cast<QWidget *>(m_previous), static_cast<QWidget *>(m_range),
                          static_cast<QWidget *>(m_next), static_cast<QWidget *>(m_today)})
        flow->addWidget(item);
    connect(m_previous, &QAbstractButton::clicked, this, [this] { m_load->goWeek(-1); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { m_load->goWeek(1); });
    connect(m_today, &QAbstractButton::clicked, this, [this] { m_load->goToday(); });
    content->addWidget(m_toolbar);

    m_body = new QStackedWidget(m_content);
    QPointer<ScheduleScreen> self(this);
    m_grid = new ScheduleGrid(
        [self](const Json &member, const QString &day, std::optional<Json> shift) {
            // The returned task is dropped: a QCoro task starts at once and runs on without being
            // awaited. The guard covers a call after the screen is gone.
            if (self)
                self->edit(member, day, std::move(shift));
        },
        m_body);
    // Dimmed while busy, and still answering taps.
    m_dim = new QGraphicsOpacityEffect(m_grid);
    m_dim->setOpacity(1.0);
    m_grid->setGraphicsEffect(m_dim);
    m_noStaff = plainLabel(QString(), 15, 400, palette::officeSecondary, m_body);
    m_noStaff->setObjectName(QStringLiteral("scheduleNoStaff"));
    m_noStaff->setAlignment(Qt::AlignCenter);
    m_noStaff->setWordWrap(true);
    m_body->addWidget(m_grid);
    m_body->addWidget(m_noStaff);
    content->addWidget(m_body, 1);

    for (QWidget *state : {static_cast<QWidget *>(m_error), m_spinner, m_content})
        m_stack->addWidget(state);
    column->addWidget(m_stack, 1);

    connect(m_load, &ScheduleLoad::changed, this, &ScheduleScreen::refresh);
    connect(m_load, &ScheduleLoad::failed, this,
            [this](const QString &message) { showVelkToast(this, message, ToastKind::Error); });
    // Holds the texts that depend on the language. It ends in refresh() because the weekday heads
    // and the cells' tooltips take theirs from the string table only when the grid's setData()
    // runs.
    bindTexts(this, [this] {
        const ScheduleL &texts = scheduleL();
        // The chevrons point back and on in the writing direction.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // The look is copied whole and only its icon changed. The next button can take the same
        // copy, since toolbarButton() gives both the same look.
        KitButton::Look look = m_previous->look();
        look.icon = rtl ? kit::icon::chevronRight : kit::icon::chevronLeft;
        m_previous->setLook(look);
        look.icon = rtl ? kit::icon::chevronLeft : kit::icon::chevronRight;
        m_next->setLook(look);
        m_previous->setToolTip(texts.previousWeek);
        m_next->setToolTip(texts.nextWeek);
        m_today->setText(texts.today);
        m_noStaff->setText(texts.noStaff);
        refresh();
    });
    // The filter accepts object names beginning with "schedule", including those the cells build,
    // such as "scheduleAdd-u-cashier-0", and leaves out the screen itself. A control named
    // otherwise falls outside it.
    new ScreenPlaces(this, QStringLiteral("schedule grid"), [](const QString &name) {
        return name.startsWith(u"schedule") && name != u"scheduleScreen";
    });
    // The toolbar and the spinner first; the load just after the opening.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->m_load->load();
        },
        Qt::QueuedConnection);
}

QAbstractButton *ScheduleScreen::previousButton() const
{
    return m_previous;
}

QAbstractButton *ScheduleScreen::nextButton() const
{
    return m_next;
}

QAbstractButton *ScheduleScreen::todayButton() const
{
    return m_today;
}

// Follows the opacity last set by refresh(): 0.6 when busy, 1.0 when not.
bool ScheduleScreen::gridDimmed() const
{
    return m_dim->opacity() < 1.0;
}

// Reads the pages back from the stacks. The inner stack counts only when the outer one shows
// neither the error nor the spinner.
QString ScheduleScreen::showing() const
{
    if (m_stack->currentWidget() == m_error)
        return QStringLiteral("error");
    if (m_stack->currentWidget() == m_spinner)
        return QStringLiteral("loading");
    return m_body->currentWidget() == m_grid ? QStringLiteral("grid") : QStringLiteral("no-staff");
}

void ScheduleScreen::refresh()
{
    // Set before the early returns, so the busy state is passed on with the error and loading
    // pages too.
    setRefreshing(m_load->isBusy());
    if (const auto &error = m_load->error()) {
        // The no-access text is final: no retry under it.
        std::function<void()> retry;
        if (!m_load->denied()) {
            QPointer<ScheduleScreen> self(this);
            retry = [self] {
                if (self)
                    self->m_load->load();
            };
        }
        showOfficeLoadError(m_stack, m_error, *error, std::move(retry));
        return;
    }
    // No value means there is no staff list to show yet; an empty list is a loaded answer and
    // leads to the no-staff text below.
    if (!m_load->staff()) {
        m_stack->setCurrentWidget(m_spinner);
        return;
    }
    m_range->setText(figuresInSentence(weekRangeText(m_load->weekStart())));
    m_grid->setData(*m_load);
    m_dim->setOpacity(m_load->isBusy() ? 0.6 : 1.0);
    m_body->setCurrentWidget(m_load->staff()->isEmpty() ? static_cast<QWidget *>(m_noStaff) : m_grid);
    m_stack->setCurrentWidget(m_content);
    // Logged only when idle, so a week still being reloaded is not written out. logShown()
    // dereferences staff(), which the check above guarantees has a value.
    if (!m_load->isBusy())
        logShown();
}

// What the week shows, for support logs and the end-to-end roads:
// "07.12 – 13.12.2026 | Тимур Юсупов: Пн 22:00–06:00 | ...".
void ScheduleScreen::logShown() const
{
    const ScheduleL &t = scheduleL();
    QStringList parts{weekRangeText(m_load->weekStart())};
    const QStringList days = m_load->days();
    for (const Json &member : *m_load->staff()) {
        QStringList shifts;
        for (const QString &day : days) {
            for (const Json &shift : m_load->byUserDay().value(userDayKey(memberText(member, "id"), day)))
                shifts.append(weekdayShort(t, day) + u' ' + shiftTimesText(shift));
        }
        // A day without shifts adds nothing, so a member with none is logged as the name and a
        // colon with nothing after it.
        parts.append(memberText(member, "name") + QStringLiteral(": ") + shifts.join(QStringLiteral(", ")));
    }
    qCInfo(lcScreen).noquote() << "schedule:" << parts.join(QStringLiteral(" | "));
}

// The arguments are taken by value: the coroutine outlives the tap, and a reload may replace the
// grid's lists while the dialog is open.
QCoro::Task<> ScheduleScreen::edit(Json member, QString day, std::optional<Json> shift)
{
    QPointer<ScheduleScreen> self(this);
    const ScheduleL &t = scheduleL();
    const QString title =
        memberText(member, "name") + QStringLiteral(" · ") + weekdayShort(t, day) + u' ' + shell::ddmm(day);
    const std::optional<ShiftDialog::Result> result = co_await ShiftDialog::open(this, title, shift);
    // The screen may be destroyed during the wait, so self is tested before m_load is touched.
    if (!self || !result)
        co_return;
    if (result->remove) {
        // A new shift has no id to delete, so removing it does nothing.
        if (shift)
            co_await m_load->remove(memberText(*shift, "id"));
        co_return;
    }
    // Stays empty for a new shift; for an existing one it tells save() which shift is meant.
    std::optional<QString> shiftId;
    if (shift)
        shiftId = memberText(*shift, "id");
    co_await m_load->save(memberText(member, "id"), day, shiftId, result->start, result->end, result->note);
}

} // namespace velk::office
