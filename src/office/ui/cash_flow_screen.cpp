/*
 * Fetches the cash flow of a chosen period and builds tiles and tables from the answer. A choice
 * is stored in m_period and m_custom before load() is awaited, because request() forms its
 * arguments from those two members. layOut() discards the old widgets and builds new ones from
 * answer(), taking the narrow or the wide form of the report. A width change rebuilds the page
 * only when it crosses the phone limit or nothing has been laid out yet.
 */
#include "office/ui/cash_flow_screen.h"

#include "core/menu/menu.h"
#include "i18n/cash_flow_l.h"
#include "i18n/current_language.h"
#include "kit/office/office_card.h"
#include "kit/office/office_kpi_tile.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_table_row.h"
#include "kit/office/office_table_rows.h"
#include "kit/office/office_tile_grid.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/screen_log.h"
#include "kit/theme.h"
#include "office/cash_flow_report.h"
#include "office/office_rules.h"
#include "office/reports/report_figures.h"
#include "shell/business_day.h"
#include "sync/offline_store.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace velk::office {

namespace {

// A year of days is measured whole when laid out; a longer period (three
// years: thousands of rows, in the narrow layout each a few lines of
// methods that wrap) its first screenful, the rest while the window idles,
// so that crossing 600 wide redraws within a frame or two.
constexpr int kDaysMeasuredAtOnce = 400;

// Empty while the store holds no menu. The shared pointer keeps the menu alive while its currency
// is read.
QString heldCurrency()
{
    const std::shared_ptr<const Menu> menu = sync::OfflineStore::instance().menu();
    return menu ? menu->currency : QString();
}

// Used for the header and for the cells below it, so both line up in each column.
Qt::Alignment alignmentOf(const CashFlowReport::Column &column)
{
    return (column.end ? Qt::AlignTrailing : Qt::AlignLeading) | Qt::AlignVCenter;
}

// A table of the report as an office panel: painted rows under the header.
OfficeListPanel *panelOf(const CashFlowReport::Table &table, bool hasDays, const QString &noData)
{
    QList<OfficeCell> header;
    for (const CashFlowReport::Column &column : table.columns)
        header.append({column.header, column.weight, alignmentOf(column)});
    QList<OfficeTableRow> rows;
    rows.reserve(table.rows.size());
    for (const CashFlowReport::Row &row : table.rows) {
        QList<OfficeCell> cells;
        OfficeTableRowOptions options;
        // Weight and alignment come from the column at the same index, so the shorter list ends
        // the loop: five cells under three columns give three.
        for (qsizetype i = 0; i < row.cells.size() && i < table.columns.size(); ++i) {
            cells.append({row.cells[i].text, table.columns[i].weight, alignmentOf(table.columns[i])});
            // Colours are keyed by cell index. Red wins if a cell is flagged both red and grey,
            // and a cell with neither flag gets no entry.
            if (row.cells[i].red)
                options.colors.insert(int(i), kReportRed);
            else if (row.cells[i].grey)
                options.colors.insert(int(i), kReportGrey);
        }
        options.strong = row.strong;
        options.sub = row.sub;
        rows.append(officeTableRow(std::move(cells), std::move(options)));
    }
    // A period without days gets one extra row holding the note in a single cell. The drawer table
    // passes an empty note and so never gets this row.
    if (!hasDays && !noData.isEmpty())
        rows.append(officeTableRow({{noData, 1}}, {.colors = {{0, palette::officeSecondary}}}));
    auto *rowsModel = new OfficeTableRows(std::move(rows));
    auto *panel = new OfficeListPanel(rowsModel, officeTableHeader(header));
    panel->setMeasuredAtOnce(kDaysMeasuredAtOnce);
    return panel;
}

// The box starts without a parent; the column it is added to in layOut() gives it one.
QWidget *section(const QString &title, const QString &note)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(4, 8, 4, 0);
    column->setSpacing(2);
    column->addWidget(plainLabel(title, 16, 600, palette::officeText, box));
    column->addWidget(wrappedLabel(note, 12, 400, palette::officeSecondary, box));
    return box;
}

} // namespace

// The base is initialised before the members, so user.id is read while user is still whole; only
// afterwards is user moved into m_user.
CashFlowScreen::CashFlowScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : OfficePeriodReport(
          {.title = cashFlowL().title, .refreshTooltip = cashFlowL().refresh, .userId = user.id}, parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
{
    setObjectName(QStringLiteral("cashFlowScreen"));
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("cashFlowReport"));
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(16, 8, 16, 16);
    m_column->setSpacing(10);
    setContent(m_content);
    refresh();
    bindTexts(this, [this] { retranslate(); });
}

// Tiles and tables take their texts when they are built, so new titles alone would leave the old
// language in the content; relayOut() is asked for as well.
void CashFlowScreen::retranslate()
{
    setTitles(cashFlowL().title, cashFlowL().refresh);
    refresh();
    relayOut();
}

bool CashFlowScreen::allowed() const
{
    return officeCan(m_user, QString::fromLatin1(kPermission));
}

QString CashFlowScreen::noAccessText() const
{
    return cashFlowL().noAccess;
}

QString CashFlowScreen::offlineText() const
{
    return cashFlowL().offline;
}

// Sends either two dates or a period name, never both: "week" goes out as the period without
// dates, while a picked 3 to 9 May goes out as from and to without a period.
QCoro::Task<Json> CashFlowScreen::request()
{
    std::optional<QDate> from;
    std::optional<QDate> to;
    std::optional<QString> period;
    if (m_period == u"custom" && m_custom) {
        // Calendar days as picked, the last one included: no zone enters.
        from = m_custom->start;
        to = m_custom->end;
    } else {
        period = m_period;
    }
    // Named locals stay in the coroutine frame until the awaited call ends, so they outlast it
    // however the call takes its arguments.
    const QString locale = currentLanguage();
    const QString userId = m_user.id;
    co_return co_await m_api.cashFlow(from, locale, period, to, userId);
}

QList<OfficeOption> CashFlowScreen::periodOptions() const
{
    const CashFlowL &t = cashFlowL();
    const QString custom =
        m_custom ? shell::ddmmyyyy(m_custom->start) + QStringLiteral(" – ") + shell::ddmmyyyy(m_custom->end)
                 : t.periodCustom;
    // The first text of each pair is the key that choose() receives and m_period stores; the
    // second is only for show.
    return {{QStringLiteral("today"), t.periodToday}, {QStringLiteral("yesterday"), t.periodYesterday},
            {QStringLiteral("week"), t.periodWeek},   {QStringLiteral("month"), t.periodMonth},
            {QStringLiteral("all"), t.periodAll},     {QStringLiteral("custom"), custom}};
}

QVariant CashFlowScreen::chosenPeriod() const
{
    return m_period;
}

// A custom range gives no label of its own here; its dates already stand in the option that
// periodOptions() builds.
std::optional<QString> CashFlowScreen::periodLabel() const
{
    if (m_period == u"custom")
        return std::nullopt;
    return OfficePeriodReport::periodLabel();
}

QCoro::Task<> CashFlowScreen::choose(QVariant value)
{
    const QString period = value.toString();
    // The picker comes before any change of state, so cancelling it leaves the period, the range
    // and the figures as they were.
    if (period == u"custom") {
        QPointer<CashFlowScreen> self(this);
        const std::optional<OfficeDateRange> initial = m_custom;
        const std::optional<OfficeDateRange> picked = co_await pickOfficeRange(this, initial);
        // The screen may be destroyed while the picker is open; then self is null and no member
        // may be touched.
        if (!self || !picked)
            co_return;
        const OfficeDateRange range = *picked;
        co_await self->chooseRange(range);
        co_return;
    }
    m_period = period;
    co_await load();
}

QCoro::Task<> CashFlowScreen::chooseRange(OfficeDateRange range)
{
    // Both members are set before load(), since request() sends dates only when the period is
    // "custom" and a range is held.
    m_custom = range;
    m_period = QStringLiteral("custom");
    co_await load();
}

void CashFlowScreen::widthChanged(int width)
{
    // Within a layout the panels follow the width themselves.
    if (!m_laid || (officeSizeOf(width) == OfficeSize::Phone) != m_narrow)
        layOut(width);
}

// Needs an answer to be held, as it is dereferenced straight away. m_narrow and m_laid are
// recorded here for widthChanged() to compare with.
void CashFlowScreen::layOut(int width)
{
    const bool narrow = officeSizeOf(width) == OfficeSize::Phone;
    m_narrow = narrow;
    m_laid = true;
    const CashFlowL &t = cashFlowL();
    const CashFlowReport report(*answer(), heldCurrency(), t, narrow);

    // Painting is held back until the new widgets are in place, so the emptied column does not
    // flash.
    setUpdatesEnabled(false);
    // takeAt() hands over the layout item but not its widget, so each is disposed of separately.
    // The widget is hidden at once and deleted from the event loop, which lets a handler of its
    // own still running finish.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    QList<QWidget *> tiles;
    for (const CashFlowReport::Tile &tile : report.tiles())
        tiles.append(new OfficeKpiTile({.label = tile.label, .value = tile.value, .alert = tile.red}));
    m_tiles = new OfficeTileGrid(narrow ? 2 : 4, tiles);
    m_tiles->setObjectName(QStringLiteral("cashFlowTiles"));
    m_column->addWidget(m_tiles);

    m_column->addWidget(section(t.byDayTitle, t.byDayNote));
    m_byDay = panelOf(report.byDay(), report.hasDays(), t.noData);
    m_byDay->setObjectName(QStringLiteral("cashFlowDays"));
    m_column->addWidget(m_byDay);

    // Cleared first because the old panel is about to be deleted; a report without a drawer would
    // otherwise leave drawerPanel() pointing at it.
    m_drawer = nullptr;
    if (const std::optional<CashFlowReport::Table> &drawer = report.drawer()) {
        m_column->addWidget(section(t.drawerTitle, t.drawerNote));
        m_drawer = panelOf(*drawer, report.hasDays(), QString());
        m_drawer->setObjectName(QStringLiteral("cashFlowDrawer"));
        m_column->addWidget(m_drawer);
    }
    // The stretch takes spare height, so the sections stay together at the top.
    m_column->addStretch(1);
    setUpdatesEnabled(true);

    QStringList shown;
    for (const CashFlowReport::Tile &tile : report.tiles())
        shown.append(tile.label + u'=' + tile.value);
    qCInfo(lcScreen).noquote() << "cash flow:" << m_period << shown.join(QStringLiteral("; "))
                               << "days:" << report.byDay().rows.size();
}

} // namespace velk::office
