/*
 * Shows a sales forecast as a chart of days, a chart of hours for the chosen day and a table with
 * totals. The first showEvent queues load, which stores either a forecast or an error text; build
 * then makes the content from the forecast, and refresh decides which page of the stack is seen. A
 * tap on a day or a row goes to select, which records the day and builds again, with no new
 * request. Since build replaces all the content, taps are queued rather than handled inside the
 * widget that is about to go.
 */
#include "office/ui/sales_forecast_screen.h"

#include "core/menu/menu.h"
#include "core/service/api_rejected.h"
#include "core/service/report_requests.h"
#include "i18n/sales_forecast_l.h"
#include "i18n/string_table.h"
#include "kit/content_scroll.h"
#include "kit/office/office_bar_chart.h"
#include "kit/office/office_card.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_spinner.h"
#include "kit/office/office_table_row.h"
#include "kit/office/office_table_rows.h"
#include "kit/office/office_tile_grid.h"
#include "kit/plain_label.h"
#include "kit/screen_log.h"
#include "kit/theme.h"
#include "office/office_rules.h"
#include "shell/business_day.h"
#include "sync/offline_store.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velk::office {

namespace {

// The style rule names the panel's object name, so the background and rounded corners stay off the
// label inside. Renaming the object means changing the rule as well.
QWidget *shortHistoryPanel(const QString &text, QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("salesForecastShort"));
    panel->setAttribute(Qt::WA_StyledBackground, true);
    panel->setStyleSheet(QStringLiteral("#salesForecastShort { background: %1; border-radius: 10px; }")
                             .arg(rgba(palette::officeSurface).name()));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(14, 12, 14, 12);
    column->addWidget(wrappedLabel(text, 13, 500, palette::warning, panel));
    return panel;
}

// Gives 0 for an hour the list does not reach, so a short or empty list draws as zero instead of
// being read out of bounds.
double valueAt(const QList<double> &values, int index)
{
    return index >= 0 && index < values.size() ? values[index] : 0;
}

} // namespace

// Base classes are initialised before members, so user.id is read before user is moved into
// m_user.
SalesForecastScreen::SalesForecastScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : OfficeReportScaffold({.title = salesForecastL().title,
                            .onRefresh = [this] { load(); },
                            .refreshTooltip = salesForecastL().refresh,
                            .userId = user.id},
                           new QWidget, parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
{
    setObjectName(QStringLiteral("salesForecastScreen"));
    auto *body = OfficeReportScaffold::body();
    body->setObjectName(QStringLiteral("salesForecastBody"));
    auto *outer = new QVBoxLayout(body);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(body);
    m_error = new OfficeLoadError(QString(), {}, m_stack);
    m_error->setObjectName(QStringLiteral("salesForecastError"));
    m_spinner = officeLoading(m_stack);
    auto *page = new QWidget;
    m_column = new QVBoxLayout(page);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_scroll = new ContentScroll(page, m_stack);
    // The cast gives the braced list a single element type, as the loop requires.
    for (QWidget *state : {static_cast<QWidget *>(m_error), m_spinner, m_scroll})
        m_stack->addWidget(state);
    outer->addWidget(m_stack);
    // There is no forecast and no content yet, so this puts the spinner up until the first load
    // reports.
    refresh();
}

// A widget can be shown many times, but the first showing alone starts a load; later ones keep
// what is there. The flag is set before the call is queued, so a second show in between does not
// queue another. Queuing lets the window open first.
void SalesForecastScreen::showEvent(QShowEvent *event)
{
    OfficeReportScaffold::showEvent(event);
    if (m_loadedOnce)
        return;
    m_loadedOnce = true;
    QPointer<SalesForecastScreen> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->load();
        },
        Qt::QueuedConnection);
}

// The content depends on the size class, not on the exact width, so it is rebuilt when the class
// differs from the one build last recorded. While an error covers the page nothing is rebuilt.
void SalesForecastScreen::resizeEvent(QResizeEvent *event)
{
    OfficeReportScaffold::resizeEvent(event);
    if (m_forecast && !m_errorText) {
        const OfficeSize size = officeSizeOf(m_stack->width());
        const QString sizeClass = QString::number(int(size));
        if (sizeClass != m_builtClass)
            build();
    }
}

QString SalesForecastScreen::showing() const
{
    if (m_stack->currentWidget() == m_error)
        return QStringLiteral("error");
    return m_stack->currentWidget() == m_scroll ? QStringLiteral("forecast") : QStringLiteral("loading");
}

// Fetches the forecast and settles the screen on a result or an error text. It may be started
// again while an earlier run is still waiting; the run started last is the one whose outcome
// counts. An earlier forecast is kept during the wait, so a reload does not fall back to the
// spinner.
QCoro::Task<> SalesForecastScreen::load()
{
    const SalesForecastL &t = salesForecastL();
    // Checked before anything is sent, so a user without the permission causes no request and
    // leaves the busy state alone.
    if (!officeCan(m_user, QString::fromLatin1(kPermission))) {
        m_errorText = t.noAccess;
        refresh();
        co_return;
    }
    // Numbers this run. If it is run 4 and a refresh starts run 5 while it waits, run 4 finds 4
    // against 5 on waking and leaves without touching the state, whichever answer comes first.
    const quint64 generation = ++m_generation;
    QPointer<SalesForecastScreen> self(this);
    m_busy = true;
    // The old error must go before refresh, which would otherwise keep the error page up during
    // the retry.
    m_errorText.reset();
    refresh();
    std::optional<SalesForecast> answer;
    std::optional<QString> failure;
    try {
        ReportRequests requests(m_api);
        // A copy in the coroutine's own frame, which stays valid even if the screen is destroyed
        // during the wait.
        const QString userId = m_user.id;
        const Json forecast = co_await requests.salesForecast(userId);
        // Parsing sits inside the try as well, so a standard exception thrown by it ends in the
        // offline text instead of escaping the task.
        answer = SalesForecast::fromJson(forecast);
    } catch (const ApiRejected &refused) {
        // A refusal from the service is shown in the service's own words; other standard
        // exceptions get the offline text.
        failure = refused.text();
    } catch (const std::exception &) {
        failure = t.offline;
    }
    // self comes first because m_generation belongs to the screen and cannot be read once it is
    // gone. An outdated run also leaves m_busy set, since the newer run is still under way and
    // will clear it.
    if (!self || generation != m_generation)
        co_return;
    // A failure leaves m_forecast as it was; the error text covers it until a later load succeeds
    // or clears the way.
    if (answer)
        m_forecast = std::move(answer);
    else
        m_errorText = failure;
    m_busy = false;
    // build has to come before refresh: on the first success m_content is still null, and refresh
    // would go on showing the spinner.
    if (m_forecast && !m_errorText)
        build();
    refresh();
}

int SalesForecastScreen::selectedIndex() const
{
    return m_forecast ? m_forecast->selectedIndex(m_selected) : 0;
}

// Stores the day itself, not its index, and the forecast looks up its place again at each build.
// The choice therefore follows the day when a reload shifts the list. The bounds check also covers
// a queued tap that arrives after a reload brought fewer days.
void SalesForecastScreen::select(int index)
{
    if (!m_forecast || index < 0 || index >= m_forecast->days.size())
        return;
    m_selected = m_forecast->days[index].day;
    build();
}

// Until the offline store has a menu, the amount is formatted with an empty currency.
QString SalesForecastScreen::money(double minor) const
{
    const auto menu = sync::OfflineStore::instance().menu();
    return officeMoney(minor, menu ? menu->currency : QString());
}

// Replaces the whole content with a new one for the current forecast, chosen day and size class.
// m_forecast must be set, as it is dereferenced at once; resizeEvent, load and select each test it
// before calling. It does not switch the stack, which is left to refresh.
void SalesForecastScreen::build()
{
    const SalesForecastL &t = salesForecastL();
    const SalesForecast &forecast = *m_forecast;
    const OfficeSize size = officeSizeOf(m_stack->width());
    const bool phone = size == OfficeSize::Phone;
    // Recorded here so that resizeEvent can tell whether the content still fits the width.
    m_builtClass = QString::number(int(size));
    QPointer<SalesForecastScreen> self(this);

    // Detaching takes the old content off the page at once, while deleteLater leaves its
    // destruction to the event loop.
    if (m_content) {
        m_column->removeWidget(m_content);
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    // These point into the content just dropped. The branch without history does not set them
    // again, and null is what tells logBarPlaces and the log at the end that there is no chart or
    // table.
    m_dayChart = nullptr;
    m_hourChart = nullptr;
    m_table = nullptr;
    m_rows = nullptr;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("salesForecastContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    QLabel *intro = wrappedLabel(fmt(t.basisNote, {{QStringLiteral("n"), QString::number(forecast.weeks)}}),
                                 13, 400, palette::officeSecondary, content);
    intro->setObjectName(QStringLiteral("salesForecastIntro"));
    column->addWidget(intro);

    if (!forecast.showsForecast()) {
        auto *card = new OfficeCard(t.title, wrappedLabel(t.noHistory, 14, 400, palette::officeText), nullptr,
                                    false, content);
        card->setObjectName(QStringLiteral("salesForecastNoHistory"));
        column->addWidget(card);
    } else {
        if (forecast.shortHistory())
            column->addWidget(shortHistoryPanel(
                fmt(t.shortHistory, {{QStringLiteral("n"), QString::number(forecast.weeks)}}), content));
        // Resolved once and used for the bar, the hour chart and the tinted row, so the three
        // agree on the day.
        const int selected = forecast.selectedIndex(m_selected);
        const SalesForecast::Day &chosen = forecast.days[selected];

        OfficeBars days;
        for (const SalesForecast::Day &day : forecast.days) {
            days.values.append(day.revenue);
            const QString weekday = SalesForecast::weekdayLabel(day.weekday);
            // A phone has room for the weekday alone; wider pages add the date after it. The
            // tooltip carries the day and its revenue in both cases.
            days.labels.append(phone ? weekday : weekday + u' ' + shell::ddmm(day.day));
            days.tooltips.append(forecast.dayLabel(day) + QStringLiteral(" · ") + money(day.revenue));
        }
        days.highlighted = selected;
        // After the tap: the chart tapped is replaced.
        days.onTap = [self](int index) {
            // self is tested twice: here because its pointer is about to be used as the receiver,
            // and again inside because the screen may go before the queued call runs.
            if (!self)
                return;
            QMetaObject::invokeMethod(
                self.data(),
                [self, index] {
                    if (self)
                        self->select(index);
                },
                Qt::QueuedConnection);
        };
        m_dayChart = new OfficeBarChart(days);
        m_dayChart->setObjectName(QStringLiteral("salesForecastDays"));
        // The filter watches for the chart's paint events, which is when logBarPlaces reads the
        // positions.
        m_dayChart->installEventFilter(this);
        // Forgetting the last text makes a new chart log its places even when they are the same as
        // the old chart's.
        m_loggedBars.clear();
        auto *dayCard = new OfficeCard(t.weekRevenue, m_dayChart);

        const auto [first, last] = forecast.hourRange();
        OfficeBars hours;
        // The range includes both ends: from 10 to 22 it makes 13 bars, the first labelled 10. The
        // lists are read by hour of the day, not by bar position, so hour 10 takes element 10.
        for (int hour = first; hour <= last; ++hour) {
            const double checks = valueAt(chosen.checksByHour, hour);
            hours.values.append(checks);
            hours.labels.append(QString::number(hour));
            hours.tooltips.append(QString::number(hour) + QStringLiteral(":00 · ") +
                                  SalesForecast::checksText(checks) + u' ' + t.checksUnit +
                                  QStringLiteral(" · ") + money(valueAt(chosen.revenueByHour, hour)));
        }
        hours.labelStep = forecast.hourLabelStep();
        hours.emptyText = t.noData;
        m_hourChart = new OfficeBarChart(hours);
        m_hourChart->setObjectName(QStringLiteral("salesForecastHours"));
        auto *hourBody = new QWidget;
        auto *hourColumn = new QVBoxLayout(hourBody);
        hourColumn->setContentsMargins(0, 0, 0, 0);
        hourColumn->setSpacing(8);
        hourColumn->addWidget(m_hourChart);
        QLabel *hint = wrappedLabel(t.hourlyHint, 12, 400, palette::officeSecondary, hourBody);
        hourColumn->addWidget(hint);
        auto *hourCard = new OfficeCard(
            fmt(t.hourlyTitle, {{QStringLiteral("day"), forecast.dayLabel(chosen)}}), hourBody);
        hourCard->setObjectName(QStringLiteral("salesForecastHourCard"));
        column->addWidget(officeSplit(size == OfficeSize::Desktop, dayCard, hourCard, 1, 1, content));

        // A phone gets three columns, other sizes six. Header, day rows and total branch on the
        // same flag and must keep the same widths, 5, 3, 2 and then 3, 1, 5. The blank column
        // keeps the trailing average apart from the leading text after it.
        QList<OfficeCell> header{{t.day, 5},
                                 {t.revenue, 3, Qt::AlignTrailing | Qt::AlignVCenter},
                                 {t.checks, 2, Qt::AlignTrailing | Qt::AlignVCenter}};
        if (!phone)
            header << OfficeCell{t.avgCheck, 3, Qt::AlignTrailing | Qt::AlignVCenter}
                   << OfficeCell{QString(), 1} << OfficeCell{t.basedOn, 5};
        QList<OfficeTableRow> rows;
        for (int i = 0; i < forecast.days.size(); ++i) {
            const SalesForecast::Day &day = forecast.days[i];
            QList<OfficeCell> cells{
                {forecast.dayLabel(day), 5},
                {money(day.revenue), 3, Qt::AlignTrailing | Qt::AlignVCenter},
                {SalesForecast::checksText(day.checks), 2, Qt::AlignTrailing | Qt::AlignVCenter}};
            OfficeTableRowOptions options;
            if (!phone) {
                QStringList basis;
                for (const QString &key : day.basis)
                    basis.append(shell::ddmm(key));
                cells << OfficeCell{money(day.averageCheck), 3, Qt::AlignTrailing | Qt::AlignVCenter}
                      << OfficeCell{QString(), 1}
                      << OfficeCell{basis.isEmpty() ? QStringLiteral("-") : basis.join(QStringLiteral(", ")),
                                    5};
                // Keys count cells from zero: day 0, revenue 1, checks 2, average 3, blank 4,
                // basis 5. The last exists in the wide layout alone, hence its place in this
                // branch.
                options.colors.insert(5, palette::officeSecondary);
            } else {
                // The average check has no column on a phone, so it moves to a line under the row;
                // the basis dates are left out there.
                options.sub = t.avgCheck + QStringLiteral(": ") + money(day.averageCheck);
            }
            if (i == selected) {
                options.highlighted = true;
                options.colors.insert(0, palette::accent);
                options.weights.insert(0, 700);
            }
            // Queued like the chart's tap, because select rebuilds the table this row belongs to.
            // The row number serves as the day's index, which holds while day rows come first and
            // in forecast order.
            options.onTap = [self, i] {
                if (!self)
                    return;
                QMetaObject::invokeMethod(
                    self.data(),
                    [self, i] {
                        if (self)
                            self->select(i);
                    },
                    Qt::QueuedConnection);
            };
            rows.append(officeTableRow(cells, options));
        }
        QList<OfficeCell> total{
            {t.total, 5},
            {money(forecast.revenueTotal()), 3, Qt::AlignTrailing | Qt::AlignVCenter},
            {SalesForecast::checksText(forecast.checksTotal()), 2, Qt::AlignTrailing | Qt::AlignVCenter}};
        if (!phone)
            total << OfficeCell{money(double(forecast.averageTotal())), 3,
                                Qt::AlignTrailing | Qt::AlignVCenter}
                  << OfficeCell{QString(), 1} << OfficeCell{QString(), 5};
        // Added after the day rows, so it does not shift their indexes, and given no tap handler,
        // so it cannot be chosen as a day.
        rows.append(officeTableRow(total, {.weights = {{0, 700}}}));
        m_rows = new OfficeTableRows(rows);
        m_table = new OfficeListPanel(m_rows, officeTableHeader(header), content);
        m_table->setObjectName(QStringLiteral("salesForecastTable"));
        column->addWidget(m_table);
    }
    column->addStretch(1);
    m_column->addWidget(content);
    m_content = content;
    // The tinted text is read back from the table instead of taken from the selection, so the log
    // shows the chosen day and the row really highlighted side by side.
    if (m_rows) {
        QString tinted;
        for (int i = 0; i < m_rows->rowCount(); ++i) {
            if (m_rows->shown(i).options.highlighted)
                tinted = m_rows->shown(i).cells.first().text;
        }
        qCInfo(lcScreen).noquote() << "sales forecast:" << forecast.days.size() << "days;"
                                   << fmt(t.hourlyTitle,
                                          {{QStringLiteral("day"),
                                            forecast.dayLabel(forecast.days[selectedIndex()])}})
                                   << "; tinted:" << tinted;
    } else {
        qCInfo(lcScreen).noquote() << "sales forecast: no history";
    }
}

// By the time a paint arrives the chart has its place in the window, so the positions can be read
// then. The event goes on to the base class and is not swallowed here. After a rebuild m_dayChart
// is the new chart, and paints of the old one no longer match.
bool SalesForecastScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_dayChart && event->type() == QEvent::Paint)
        logBarPlaces();
    return OfficeReportScaffold::eventFilter(watched, event);
}

// Where the day chart draws each day, in the window: support logs and the
// end-to-end roads tap a day by it. Said again only when it moves.
void SalesForecastScreen::logBarPlaces()
{
    if (!m_dayChart || !m_forecast)
        return;
    QStringList placed;
    for (int i = 0; i < m_forecast->days.size(); ++i) {
        // Mapped from the chart to the window, so the numbers hold whatever the chart is nested
        // in. Day 0 centred at 120, 340 is written as "salesForecastDay0@120,340".
        const QPoint centre = m_dayChart->mapTo(window(), m_dayChart->slotRect(i).center().toPoint());
        placed.append(QStringLiteral("salesForecastDay%1@%2,%3").arg(i).arg(centre.x()).arg(centre.y()));
    }
    const QString text = placed.join(u' ');
    // Paints repeat often, and without this test each would add the same line to the log.
    if (text == m_loggedBars)
        return;
    m_loggedBars = text;
    qCInfo(lcScreen).noquote() << "sales forecast days:" << text;
}

// Chooses the page from the stored state and builds nothing. An error comes first, then the
// spinner while there is no built content, then the forecast, faded during a reload.
void SalesForecastScreen::refresh()
{
    const SalesForecastL &t = salesForecastL();
    setRefreshing(m_busy);
    if (m_errorText) {
        std::function<void()> retry;
        // Compared by text with the string load stores when the permission is missing. Trying
        // again would not help there, so that page gets no retry.
        if (*m_errorText != t.noAccess) {
            QPointer<SalesForecastScreen> self(this);
            retry = [self] {
                if (self)
                    self->load();
            };
        }
        showOfficeLoadError(m_stack, m_error, *m_errorText, std::move(retry));
        return;
    }
    if (!m_forecast || !m_content) {
        m_stack->setCurrentWidget(m_spinner);
        return;
    }
    if (m_busy) {
        // The effect is put on once, however often refresh runs during a reload. The widget owns
        // it, and setting null afterwards removes and deletes it.
        if (!m_scroll->graphicsEffect()) {
            auto *fade = new QGraphicsOpacityEffect(m_scroll);
            fade->setOpacity(0.5);
            m_scroll->setGraphicsEffect(fade);
        }
    } else if (m_scroll->graphicsEffect()) {
        m_scroll->setGraphicsEffect(nullptr);
    }
    m_stack->setCurrentWidget(m_scroll);
}

} // namespace velk::office
