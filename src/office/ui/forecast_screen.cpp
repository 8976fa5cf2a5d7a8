/*
 * Loads a purchase forecast and shows it as a searchable table closed by a total row. load()
 * leaves either a forecast or an error text behind, and refresh() chooses the view from these two:
 * the error first, then the spinner while there is no forecast, then the list. fill() builds the
 * list, so it has to run before refresh() can show it, and it ends in setQuery(), which filters
 * the rows and renews the total. m_shown holds the places of the matching items in the forecast;
 * the table's rows keep that same order, with the total one place after the last item.
 */
#include "office/ui/forecast_screen.h"

#include "core/service/api_rejected.h"
#include "core/service/report_requests.h"
#include "i18n/forecast_l.h"
#include "i18n/string_table.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_search_field.h"
#include "kit/office/office_table_row.h"
#include "kit/office/office_table_rows.h"
#include "kit/plain_label.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace velk::office {

namespace {

OfficeTableRow itemRow(const PurchaseForecast::Item &item)
{
    // Thousands of rows share one copy of what is the same in each: a map
    // made per row costs its allocations on the way to the first frame.
    static const QMap<int, int> weights{{0, 600}, {1, 600}};
    static const QMap<int, QRgb> colours{{2, palette::officeSecondary}};
    OfficeTableRowOptions options;
    options.weights = weights;
    options.colors = colours;
    options.sub = item.detail();
    options.subColour = item.runsShort() ? palette::error : palette::officeSecondary;
    return officeTableRow({{item.name, 5},
                           {item.quantity(), 3, Qt::AlignTrailing | Qt::AlignVCenter},
                           {item.cost(), 3, Qt::AlignTrailing | Qt::AlignVCenter}},
                          options);
}

// The label spans 8 parts, the 5 and 3 that an item gives its name and quantity, so the total
// stands in the cost column.
OfficeTableRow totalRow(const QString &total)
{
    OfficeTableRowOptions options;
    options.weights = {{0, 700}, {1, 700}};
    return officeTableRow({{forecastL().totalLabel, 8}, {total, 3, Qt::AlignTrailing | Qt::AlignVCenter}},
                          options);
}

} // namespace

ForecastScreen::ForecastScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent)
    : OfficeLoadPage({.title = std::move(title),
                      .load = [this] { load(); },
                      .refreshName = QStringLiteral("forecastRefresh"),
                      .userId = user.id},
                     parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
{
    setObjectName(QStringLiteral("forecastScreen"));
    new ScreenPlaces(this);
    // One load at the opening; only the retry asks again.
    refreshButton()->hide();
    m_error = new OfficeLoadError(QString(), {}, body());
    m_error->setObjectName(QStringLiteral("forecastError"));
    addState(QStringLiteral("error"), m_error);
    // There is neither an error nor a forecast yet, so this shows the spinner. The error panel has
    // to exist by now, as refresh() may be asked to show it.
    refresh();
}

QCoro::Task<> ForecastScreen::load()
{
    const ForecastL &t = forecastL();
    // Without the permission no request is sent, and refresh() offers no retry with this error.
    if (!m_user.has(QString::fromLatin1(kPermission))) {
        m_errorText = t.noAccess;
        refresh();
        co_return;
    }
    // Each load takes the next number, and after the wait only the newest may touch the screen. If
    // load 1 is still waiting when load 2 starts, the answer to load 1 finds m_generation at 2 and
    // is dropped.
    const quint64 generation = ++m_generation;
    QPointer<ForecastScreen> self(this);
    std::optional<PurchaseForecast> answer;
    std::optional<QString> failure;
    try {
        ReportRequests requests(m_api);
        // This copy lives in the coroutine's own frame, so it stays valid if the screen is closed
        // during the wait.
        const QString userId = m_user.id;
        const Json forecast = co_await requests.forecast(userId);
        answer = PurchaseForecast::fromJson(forecast);
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        // A standard exception thrown while the answer is being parsed ends here too and is shown
        // as the offline text.
        failure = t.offline;
    }
    // self is tested first: once the screen is gone, m_generation may not be read.
    if (!self || generation != m_generation)
        co_return;
    if (answer) {
        m_forecast = std::move(answer);
        fill();
    } else {
        m_errorText = failure;
    }
    refresh();
}

void ForecastScreen::fill()
{
    const ForecastL &t = forecastL();
    const PurchaseForecast &forecast = *m_forecast;
    const bool hasRows = !forecast.items.isEmpty();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_intro = wrappedLabel(forecast.intro(), 13, 400, palette::officeSecondary, content);
    m_intro->setObjectName(QStringLiteral("forecastIntro"));
    column->addWidget(m_intro);
    // One of these two is set again below. A null m_panel tells setQuery() and totalText() that
    // there is no table, and the cleared names make the next search build them from the new items.
    m_nothing = nullptr;
    m_panel = nullptr;
    m_names.clear();
    if (!hasRows) {
        m_nothing = wrappedLabel(t.nothingToBuy, 15, 400, palette::officeSecondary, content);
        m_nothing->setObjectName(QStringLiteral("forecastNothing"));
        m_nothing->setAlignment(Qt::AlignCenter);
        column->addWidget(m_nothing);
    } else {
        QList<OfficeTableRow> rows;
        rows.reserve(forecast.items.size() + 1);
        for (const PurchaseForecast::Item &item : forecast.items)
            rows.append(itemRow(item));
        // The total row is added with no text to hold its place at index items.size(); setQuery()
        // fills it in at the end.
        rows.append(totalRow(QString()));
        QWidget *header = officeTableHeader({{t.itemLabel, 5},
                                             {t.buyLabel, 3, Qt::AlignTrailing | Qt::AlignVCenter},
                                             {t.estimateLabel, 3, Qt::AlignTrailing | Qt::AlignVCenter}});
        m_panel = new OfficeListPanel(new OfficeTableRows(std::move(rows)), header, content);
        m_panel->setObjectName(QStringLiteral("forecastTable"));
        column->addWidget(m_panel);
    }
    column->addStretch(1);

    QPointer<ForecastScreen> self(this);
    OfficeListOptions options{.wide = true};
    if (hasRows) {
        options.onSearch = [self](const QString &query) {
            if (self)
                self->setQuery(query);
        };
    }
    auto *list = new OfficeListBody({content}, options, body());
    list->setObjectName(QStringLiteral("forecastList"));
    if (list->searchField())
        list->searchField()->editor()->setObjectName(QStringLiteral("forecastSearchText"));
    // The former list leaves the stack at once but is deleted only when control is back in the
    // event loop.
    if (m_list) {
        body()->removeWidget(m_list);
        m_list->deleteLater();
    }
    m_list = list;
    addState(QStringLiteral("list"), m_list);
    setQuery(m_query);
}

// The query is kept even when there is nothing to filter yet, and fill() applies it once the rows
// exist.
void ForecastScreen::setQuery(const QString &query)
{
    m_query = query;
    if (!m_forecast || !m_panel)
        return;
    const QString q = query.trimmed().toLower();
    const QList<PurchaseForecast::Item> &items = m_forecast->items;
    // The names in lower case once a search first needs them, not on the
    // way to the first frame.
    if (!q.isEmpty() && m_names.size() != items.size()) {
        m_names.clear();
        m_names.reserve(items.size());
        for (const PurchaseForecast::Item &item : items)
            m_names.append(item.name.toLower());
    }
    m_shown.clear();
    m_shown.reserve(items.size());
    for (int i = 0; i < items.size(); ++i) {
        // The empty query has to be tested first: m_names may not have been built then, and
        // indexing it would run past its end.
        if (q.isEmpty() || m_names[i].contains(q))
            m_shown.append(i);
    }
    const int totalIndex = int(items.size());
    // A total appears from two items on, the same rule that totalText() keeps.
    const bool withTotal = m_shown.size() >= 2;
    m_panel->rows()->setRow(totalIndex, totalRow(m_forecast->total(m_shown)));
    // With no query every item is shown, so only the total row may need hiding: for a single item
    // that is row 1.
    if (q.isEmpty()) {
        m_panel->rows()->setFilter(withTotal ? std::function<bool(int)>()
                                             : [totalIndex](int row) { return row != totalIndex; });
    } else {
        // binary_search needs sorted input. m_shown was filled in rising order and the total's
        // index is above every item's, so appending it keeps the order: matches 1 and 3 of five
        // items give 1, 3, 5.
        QList<int> kept = m_shown;
        if (withTotal)
            kept.append(totalIndex);
        m_panel->rows()->setFilter(
            [kept](int row) { return std::binary_search(kept.begin(), kept.end(), row); });
    }
    m_list->setNoMatches(m_shown.isEmpty());
    // The names shown, for support logs and the end-to-end roads; not made
    // while the log is off.
    if (!lcScreen().isInfoEnabled())
        return;
    QStringList names;
    for (int index : std::as_const(m_shown))
        names.append(m_forecast->items[index].name);
    qCInfo(lcScreen).noquote() << "purchase forecast:" << names.join(QStringLiteral(" | ")) << ";"
                               << forecastL().totalLabel + u'=' + totalText().value_or(QStringLiteral("-"));
}

std::optional<QString> ForecastScreen::totalText() const
{
    if (!m_forecast || !m_panel || m_shown.size() < 2)
        return std::nullopt;
    return m_forecast->total(m_shown);
}

void ForecastScreen::refresh()
{
    if (m_errorText) {
        std::function<void()> retry;
        // The retry is left empty for a user without the permission, since another load would end
        // in the same error.
        if (m_user.has(QString::fromLatin1(kPermission))) {
            QPointer<ForecastScreen> self(this);
            retry = [self] {
                if (!self)
                    return;
                // The error goes and the spinner shows while the load runs.
                self->m_errorText.reset();
                // The error text has to be cleared before this call, or refresh() would show the
                // error again in place of the spinner.
                self->refresh();
                self->load();
            };
        }
        showPanel(m_error, *m_errorText, retry);
    } else if (!m_forecast) {
        showLoading();
    } else {
        // m_forecast is set only together with a call to fill(), so m_list is not null here.
        showState(m_list);
    }
    qCInfo(lcScreen).noquote() << "forecast:" << showing()
                               << (m_forecast ? int(m_forecast->items.size()) : -1) << "items";
}

} // namespace velk::office
