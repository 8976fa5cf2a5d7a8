/*
 * Builds the dashboard page: request() fetches one JSON answer for the period in m_period, and
 * layOut() turns that answer into a DashboardReport and fills a single column with cards made from
 * it. The cards are not updated in place; each layout discards the old ones and makes new ones, so
 * the widget pointers held in members are good only until the next layout. A new layout follows a
 * change of size class, and a change of language asks for one too. The user's rights decide which
 * ways on to other pages exist at all.
 */
#include "office/ui/dashboard_screen.h"

#include "core/menu/menu.h"
#include "i18n/cabinet_l.h"
#include "i18n/current_language.h"
#include "i18n/dashboard_l.h"
#include "kit/clamped_text.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_bar_chart.h"
#include "kit/office/office_card.h"
#include "kit/office/office_kpi_tile.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_share_list.h"
#include "kit/office/office_table_row.h"
#include "kit/office/office_table_rows.h"
#include "kit/office/office_tile_grid.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/screen_log.h"
#include "kit/theme.h"
#include "office/dashboard_report.h"
#include "office/reports/report_figures.h"
#include "office/ui/reports_screen.h"
#include "office/ui/stock_levels_screen.h"
#include "sync/offline_store.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace velk::office {

namespace {

// Leading and trailing, unlike fixed left and right, let Qt mirror the columns in right-to-left
// languages. Headers and rows share this pair, so a heading stays over its figures.
constexpr Qt::Alignment kStart = Qt::AlignLeading | Qt::AlignVCenter;
constexpr Qt::Alignment kEnd = Qt::AlignTrailing | Qt::AlignVCenter;

QString heldCurrency()
{
    // The shared pointer held here keeps the menu alive while its currency is read. Without a menu
    // the amounts go out with an empty currency.
    const std::shared_ptr<const Menu> menu = sync::OfflineStore::instance().menu();
    return menu ? menu->currency : QString();
}

QList<OfficeShareRow> shareRows(const QList<DashboardReport::Share> &shares)
{
    QList<OfficeShareRow> rows;
    for (const DashboardReport::Share &share : shares)
        rows.append({share.label, share.amount});
    return rows;
}

QWidget *sharesOrEmpty(const QList<DashboardReport::Share> &shares, double total, const QString &noData,
                       const QString &currency)
{
    if (shares.isEmpty())
        return officeEmpty(noData);
    // The currency is captured by copy because the list can call the formatter long after this
    // function has returned.
    return new OfficeShareList(shareRows(shares), total,
                               [currency](double amount) { return officeMoney(amount, currency); });
}

} // namespace

// Runs before the base class is constructed, since the base takes the button in its trailing
// widgets. Without the permission the pointer stays null, and the constructor then passes an empty
// list.
DashboardScreen::Parts DashboardScreen::makeParts(const RosterUser &user)
{
    Parts parts;
    if (officeCan(user, QString::fromLatin1(kPermission))) {
        parts.allReports = new BarButton(icon::barChart, dashboardL().allReports, {.light = true});
        parts.allReports->setObjectName(QStringLiteral("dashboardAllReports"));
    }
    return parts;
}

// The parts are made once here so that the base and m_allReports receive the same button. The user
// is passed on as a copy, not moved: makeParts(user) reads it in the same argument list, whose
// order of evaluation is not fixed.
DashboardScreen::DashboardScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : DashboardScreen(api, user, makeParts(user), parent)
{}

// The base is initialised before the members, so user.id is read there before user is moved into
// m_user.
DashboardScreen::DashboardScreen(ServiceClient api, RosterUser user, Parts parts, QWidget *parent)
    : OfficePeriodReport(
          {.title = dashboardL().title,
           .refreshTooltip = dashboardL().refresh,
           .userId = user.id,
           .trailing = parts.allReports ? QList<QWidget *>{parts.allReports} : QList<QWidget *>{}},
          parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_allReports(parts.allReports)
{
    setObjectName(QStringLiteral("dashboardScreen"));
    if (m_allReports) {
        QPointer<DashboardScreen> self(this);
        m_allReports->setOnTap([self] {
            if (self)
                self->openReports();
        });
    }
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("dashboardContent"));
    // layOut() writes into this column, so it must exist before refresh() is first called below.
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(12);
    setContent(content);
    refresh();
    bindTexts(this, [this] { retranslate(); });
}

// The titles and the all-reports button outlive a layout and get their new texts in place. The
// cards take their texts when they are made, so they need the new layout requested last.
void DashboardScreen::retranslate()
{
    const DashboardL &t = dashboardL();
    setTitles(t.title, t.refresh);
    if (m_allReports)
        m_allReports->setLabel(t.allReports);
    refresh();
    relayOut();
}

bool DashboardScreen::allowed() const
{
    return officeCan(m_user, QString::fromLatin1(kPermission));
}

QString DashboardScreen::noAccessText() const
{
    return dashboardL().noAccess;
}

QString DashboardScreen::offlineText() const
{
    return dashboardL().offline;
}

QCoro::Task<Json> DashboardScreen::request()
{
    // The three values are kept in the coroutine's own frame, so this request keeps the period it
    // began with even if choose() changes m_period during the wait.
    const QString locale = currentLanguage();
    const QString period = m_period;
    const QString userId = m_user.id;
    co_return co_await m_api.officeDashboard(locale, period, userId);
}

// The first text of each pair is the value that choose() stores and request() sends; the second is
// only shown. A changed key must still match what the service accepts and the initial value of
// m_period.
QList<OfficeOption> DashboardScreen::periodOptions() const
{
    const DashboardL &t = dashboardL();
    return {{QStringLiteral("today"), t.today},
            {QStringLiteral("yesterday"), t.yesterday},
            {QStringLiteral("week"), t.days7},
            {QStringLiteral("month"), t.days30}};
}

QVariant DashboardScreen::chosenPeriod() const
{
    return m_period;
}

QCoro::Task<> DashboardScreen::choose(QVariant period)
{
    // Stored before load(), because request() reads the period from the member.
    m_period = period.toString();
    co_await load();
}

void DashboardScreen::openReports()
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->push(new ReportsScreen(m_api, m_user));
}

void DashboardScreen::openStock()
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->push(new StockLevelsScreen(m_api, m_user, cabinetL().stockLevels));
}

// m_size starts as Desktop, so comparing sizes alone would take a first desktop width for no
// change and lay nothing out; m_laid covers that case.
void DashboardScreen::widthChanged(int width)
{
    // Within a size class the cards follow the width themselves.
    if (!m_laid || officeSizeOf(width) != m_size)
        layOut(width);
}

QWidget *DashboardScreen::lowStockList(const DashboardReport &report)
{
    const DashboardL &t = dashboardL();
    // An empty list is good news here, so it gets its own text instead of the one for missing
    // data.
    if (report.lowStock.isEmpty())
        return officeEmpty(t.allGood);
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("dashboardLowStockList"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const DashboardReport::LowItem &item : report.lowStock) {
        auto *line = new QHBoxLayout;
        line->setSpacing(8);
        auto *dot = plainLabel(QStringLiteral("●"), 10, 400, kReportRed, list);
        line->addWidget(dot, 0, Qt::AlignVCenter);
        auto *name = new ClampedText(13, 400, palette::officeText, 1, list);
        name->setText(item.name);
        name->setObjectName(QStringLiteral("lowStockName"));
        // The name alone has a stretch factor: it takes the spare width and is held to one line,
        // while the quantity and the minimum keep their own width at the end.
        line->addWidget(name, 1, Qt::AlignVCenter);
        auto *qty = plainLabel(item.qty, 13, 600, kReportRed, list);
        qty->setObjectName(QStringLiteral("lowStockQty"));
        line->addWidget(qty, 0, Qt::AlignVCenter);
        auto *min = plainLabel(item.min, 12, 400, palette::officeSecondary, list);
        min->setObjectName(QStringLiteral("lowStockMin"));
        line->addWidget(min, 0, Qt::AlignVCenter);
        column->addLayout(line);
    }
    return list;
}

// Call only when answer() holds a value, as it is dereferenced straight away. The report is made
// anew each time because its contents depend on the size class, the currency and the language.
void DashboardScreen::layOut(int width)
{
    const DashboardL &t = dashboardL();
    const OfficeSize size = officeSizeOf(width);
    m_size = size;
    m_laid = true;
    const bool phone = size == OfficeSize::Phone;
    const bool desktop = size == OfficeSize::Desktop;
    const QString currency = heldCurrency();
    const DashboardReport report(*answer(), currency, t, size);

    // Painting stays off while the column is emptied and refilled, so no half-built page shows.
    // Any early return added below must turn it on again.
    setUpdatesEnabled(false);
    // A layout item does not own its widget, so the two are released separately. The widget is
    // hidden at once because deleteLater() leaves it in place until the event loop runs, which
    // also lets a widget finish handling an event that led here. The closing stretch has no
    // widget, only the item.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }

    QList<QWidget *> tiles;
    for (const DashboardReport::Kpi &kpi : report.kpis) {
        tiles.append(new OfficeKpiTile({.label = kpi.label,
                                        .value = kpi.value,
                                        .current = kpi.now,
                                        .previous = kpi.prev,
                                        .caption = t.vsPrevious,
                                        .lowerIsBetter = kpi.lowerIsBetter}));
    }
    // Five figures fall into rows of 2, 2 and 1 on a phone, 3 and 2 on a tablet, and a single row
    // on a desktop.
    m_tiles = new OfficeTileGrid(phone ? 2 : desktop ? 5 : 3, tiles);
    m_tiles->setObjectName(QStringLiteral("dashboardTiles"));
    m_column->addWidget(m_tiles);

    m_chart = new OfficeBarChart({.values = report.amounts,
                                  .labels = report.labels,
                                  .tooltips = report.tooltips,
                                  .labelStep = report.step,
                                  .emptyText = t.noData});
    m_chart->setObjectName(QStringLiteral("dashboardChart"));
    m_chartTitle = report.chartTitle;
    auto *chartCard = new OfficeCard(report.chartTitle, m_chart);
    auto *payments = new OfficeCard(t.paymentMethods,
                                    sharesOrEmpty(report.payments, report.paymentsTotal, t.noData, currency));
    payments->setObjectName(QStringLiteral("dashboardPayments"));
    m_column->addWidget(officeSplit(desktop, chartCard, payments, 2, 1));

    // The number in each cell is its share of the width, and the rows below must repeat the
    // header's numbers and conditions or the columns drift apart. On a phone the item gets 6 of
    // 13; elsewhere the share column joins and it gets 8 of 17, nearly the same part.
    QList<OfficeCell> productHeader{{QStringLiteral("#"), 1, kStart},
                                    {t.item, phone ? 6 : 8, kStart},
                                    {t.qty, 2, kEnd},
                                    {t.revenue, 4, kEnd}};
    if (!phone)
        productHeader.append({t.share, 2, kEnd});
    QList<OfficeTableRow> productRows;
    for (const DashboardReport::Product &product : report.products) {
        QList<OfficeCell> cells{{product.position, 1, kStart},
                                {product.name, phone ? 6 : 8, kStart},
                                {product.qty, 2, kEnd},
                                {product.revenue, 4, kEnd}};
        if (!phone)
            cells.append({product.share, 2, kEnd});
        productRows.append(officeTableRow(std::move(cells), {.colors = {{0, palette::officeSecondary}}}));
    }
    // With no products the table keeps its header and shows one row with a single cell for the
    // message.
    if (productRows.isEmpty())
        productRows.append(officeTableRow({{t.noData, 1}}, {.colors = {{0, palette::officeSecondary}}}));
    m_products = new OfficeListPanel(new OfficeTableRows(productRows), officeTableHeader(productHeader));
    m_products->setObjectName(QStringLiteral("dashboardProducts"));
    auto *categories = new OfficeCard(
        t.salesByCategory, sharesOrEmpty(report.categories, report.categoriesTotal, t.noData, currency));
    categories->setObjectName(QStringLiteral("dashboardCategories"));
    m_column->addWidget(
        officeSplit(desktop, new OfficeCard(t.topProducts, m_products, nullptr, true), categories, 2, 1));

    QList<OfficeCell> staffHeader{{t.employee, 5, kStart}, {t.checks, 2, kEnd}};
    if (!phone)
        staffHeader.append({t.avgCheck, 3, kEnd});
    // Added after the optional average so that revenue stays the last column at every size; the
    // rows below follow the same order.
    staffHeader.append({t.revenue, 4, kEnd});
    QList<OfficeTableRow> staffRows;
    for (const DashboardReport::Employee &employee : report.employees) {
        QList<OfficeCell> cells{{employee.name, 5, kStart}, {employee.checks, 2, kEnd}};
        if (!phone)
            cells.append({employee.average, 3, kEnd});
        cells.append({employee.revenue, 4, kEnd});
        staffRows.append(officeTableRow(std::move(cells), {.weights = {{0, 700}}}));
    }
    if (staffRows.isEmpty())
        staffRows.append(officeTableRow({{t.noData, 1}}, {.colors = {{0, palette::officeSecondary}}}));
    m_employees = new OfficeListPanel(new OfficeTableRows(staffRows), officeTableHeader(staffHeader));
    m_employees->setObjectName(QStringLiteral("dashboardEmployees"));

    // The previous button went with the old low-stock card, so the pointer is cleared first. It
    // stays null when the user lacks the right, and the card is then given no button.
    m_allStock = nullptr;
    if (officeCan(m_user, QStringLiteral("stock.manage"))) {
        auto *button = new KitButton(
            t.allStock, {.kind = KitButton::Kind::Text, .label = rgba(palette::accent), .minHeight = 32});
        button->setObjectName(QStringLiteral("dashboardAllStock"));
        QPointer<DashboardScreen> self(this);
        // The button is the connection's context, so the connection ends with it at the next
        // layout; the guarded pointer covers the page itself.
        connect(button, &QAbstractButton::clicked, button, [self] {
            if (self)
                self->openStock();
        });
        m_allStock = button;
    }
    m_lowStockTitle = report.lowStockTitle;
    m_lowStock = new OfficeCard(report.lowStockTitle, lowStockList(report), m_allStock);
    m_lowStock->setObjectName(QStringLiteral("dashboardLowStock"));
    m_column->addWidget(officeSplit(desktop, new OfficeCard(t.salesByEmployee, m_employees, nullptr, true),
                                    m_lowStock, 2, 1));
    // Takes up the height left over, so the cards stay at the top on a tall window.
    m_column->addStretch(1);
    setUpdatesEnabled(true);

    QStringList shown;
    for (const DashboardReport::Kpi &kpi : report.kpis)
        shown.append(kpi.label + u'=' + kpi.value);
    qCInfo(lcScreen).noquote() << "dashboard:" << m_period << shown.join(QStringLiteral("; ")) << "|"
                               << report.chartTitle;
}

} // namespace velk::office
