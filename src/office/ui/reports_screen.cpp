#include "office/ui/reports_screen.h"

#include "core/numbers/format.h"
#include "core/service/api_rejected.h"
#include "core/service/shift_requests.h"
#include "i18n/current_language.h"
#include "i18n/reports_l.h"
#include "kit/icons.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_choice_chips.h"
#include "kit/office/office_date_range.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_spinner.h"
#include "kit/office/office_width_box.h"
#include "kit/retranslate.h"
#include "kit/save_or_share_file.h"
#include "kit/screen_log.h"
#include "kit/till/entry_dialogs.h"
#include "kit/toast_handle.h"
#include "office/reports/report_figures.h"
#include "office/reports/report_kit.h"
#include "office/reports/report_tabs.h"
#include "office/reports/shift_action_plan.h"
#include "office/ui/reports/report_printing.h"
#include "office/ui/reports/report_tab_view.h"
#include "office/ui/stock_movements_screen.h"
#include "platform/clock.h"
#include "sync/offline_store.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace velk::office {

namespace {

// How many of a tab's rows its log line names.
constexpr int kLoggedRows = 16;

// The spreadsheet's icon (a table).
constexpr QChar kTableIcon{0xe265};

QList<OfficeOption> periodOptions(const ReportPeriodChoice &choice)
{
    QList<OfficeOption> options;
    for (ReportPeriod period : kReportPeriods)
        options.append({int(period), choice.chipLabel(period, reportsL(), currentLanguage())});
    return options;
}

std::shared_ptr<const Menu> heldMenu()
{
    return sync::OfflineStore::instance().menu();
}

// What reading an answer from this size on freed is handed back to the
// system (a year's document runs to megabytes); a smaller one's is left to
// the allocator, which soon uses it again.
constexpr qsizetype kTrimAfterBytes = 1024 * 1024;

// A document read on a worker, or why it could not be.
struct ReadDocument
{
    std::shared_ptr<const ReportDocument> document;
    bool failed = false;
};

// The answer's bytes packed into a document off the UI thread; the bytes
// are let go there too.
QFuture<ReadDocument> readOnWorker(QByteArray bytes)
{
    return QtConcurrent::run([bytes = std::move(bytes)]() mutable {
        ReadDocument read;
        try {
            read.document = std::make_shared<const ReportDocument>(ReportDocument::read(bytes));
        } catch (const std::exception &) {
            read.failed = true;
        }
        const qsizetype size = bytes.size();
        bytes = QByteArray();
#ifdef __GLIBC__
        // The answer's buffer, and what reading it took, go back to the
        // system: the allocator keeps freed blocks of this size for later,
        // and a page holding a year's document would otherwise take more
        // than twice the document's size again for as long as it is open.
        if (size >= kTrimAfterBytes)
            malloc_trim(0);
#else
        Q_UNUSED(size);
#endif
        return read;
    });
}

} // namespace

ReportsScreen::Parts ReportsScreen::makeParts()
{
    Parts parts;
    parts.body = new QWidget;
    parts.print = new BarButton(icon::print, reportsL().print, {.light = true});
    parts.print->setObjectName(QStringLiteral("reportPrint"));
    parts.excel = new BarButton(kTableIcon, QStringLiteral("Excel"), {.light = true});
    parts.excel->setObjectName(QStringLiteral("reportExcel"));
    return parts;
}

ReportsScreen::ReportsScreen(ServiceClient api, RosterUser user, int initialTab, QWidget *parent)
    : ReportsScreen(std::move(api), std::move(user), initialTab, makeParts(), parent)
{}

ReportsScreen::ReportsScreen(ServiceClient api, RosterUser user, int initialTab, Parts parts, QWidget *parent)
    : OfficeReportScaffold({.title = reportsL().title,
                            .onRefresh = [this] { load(); },
                            .refreshTooltip = reportsL().refresh,
                            .trailing = {parts.print, parts.excel},
                            .userId = user.id},
                           parts.body, parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_print(parts.print)
    , m_excel(parts.excel)
{
    setObjectName(QStringLiteral("reportsScreen"));
    auto *column = new QVBoxLayout(parts.body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_tabs = new QTabBar(parts.body);
    m_tabs->setObjectName(QStringLiteral("reportTabs"));
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setDrawBase(false);
    for (int i = 0; i < ReportTabs::kCount; ++i)
        m_tabs->addTab(QString());
    m_tabs->setCurrentIndex(std::clamp(initialTab, 0, ReportTabs::kCount - 1));
    connect(m_tabs, &QTabBar::currentChanged, this, [this] { showTab(); });
    column->addWidget(m_tabs);

    QPointer<ReportsScreen> self(this);
    m_chips =
        new OfficeChoiceChips(periodOptions(m_period), int(m_period.period), [self](const QVariant &value) {
            if (self)
                self->choose(ReportPeriod(value.toInt()));
        });
    m_chips->setObjectName(QStringLiteral("reportPeriods"));
    QWidget *chips = officePageWidth(m_chips, true);
    chips->setContentsMargins(12, 8, 12, 4);
    column->addWidget(chips);

    m_stack = new QStackedWidget(parts.body);
    m_spinner = officeLoading();
    m_errorPlace = new QWidget;
    auto *errorBox = new QVBoxLayout(m_errorPlace);
    errorBox->setContentsMargins(0, 0, 0, 0);
    m_view = new ReportTabView;
    m_view->setObjectName(QStringLiteral("reportTabView"));
    m_view->setGraphicsEffect(new QGraphicsOpacityEffect(m_view));
    m_stack->addWidget(m_spinner);
    m_stack->addWidget(m_errorPlace);
    m_stack->addWidget(m_view);
    column->addWidget(m_stack, 1);

    bindTexts(this, [this] { retranslate(); });
}

void ReportsScreen::showEvent(QShowEvent *event)
{
    OfficeReportScaffold::showEvent(event);
    if (!m_started) {
        m_started = true;
        load();
    }
}

void ReportsScreen::retranslate()
{
    const ReportsL &t = reportsL();
    const QStringList titles = ReportTabs::titles(t);
    // A tab bar takes "&" as the mark of a shortcut letter: "P&L" would
    // show as "PL" with the L underlined.
    for (int i = 0; i < ReportTabs::kCount; ++i)
        m_tabs->setTabText(i, QString(titles[i]).replace(u'&', QStringLiteral("&&")));
    relabelChips();
    m_print->setLabel(t.print);
    refresh();
    showTab();
}

void ReportsScreen::relabelChips()
{
    QStringList labels;
    for (const OfficeOption &option : periodOptions(m_period))
        labels.append(option.label);
    m_chips->setLabels(labels);
}

QString ReportsScreen::showing() const
{
    if (m_stack->currentWidget() == m_errorPlace)
        return QStringLiteral("error");
    if (m_stack->currentWidget() == m_view)
        return QStringLiteral("tabs");
    return QStringLiteral("loading");
}

ReportContext ReportsScreen::context() const
{
    ReportContext c;
    c.texts = &reportsL();
    c.language = currentLanguage();
    c.menu = heldMenu();
    c.currency = c.menu ? c.menu->currency : QString();
    c.now = platform::Clock::instance().now().toLocalTime();
    c.user = m_user;
    QPointer<ReportsScreen> self(const_cast<ReportsScreen *>(this));
    c.onShift = [self](const Json &shift) {
        if (self)
            self->shiftActions(shift);
    };
    c.onStockItem = [self](const QString &id, const QString &name) {
        if (self)
            self->openStockItem(id, name);
    };
    return c;
}

QCoro::Task<> ReportsScreen::load()
{
    if (!m_user.has(QString::fromLatin1(kPermission))) {
        m_error = reportsL().noAccess;
        refresh();
        co_return;
    }
    // Loads may overlap (a chip tapped while one runs): only the latest
    // one's answer is applied, whatever order they come back in.
    const quint64 generation = ++m_generation;
    m_loading = true;
    m_error.reset();
    refresh();
    const std::optional<std::pair<QDateTime, QDateTime>> range =
        m_period.range(ReportPeriodChoice::localToday());
    // Made apart from the awaited call: GCC 12 mishandles a conditional
    // among the arguments of a co_await.
    const std::optional<QDateTime> from = range ? std::optional(range->first) : std::nullopt;
    const std::optional<QDateTime> to = range ? std::optional(range->second) : std::nullopt;
    QPointer<ReportsScreen> self(this);
    std::shared_ptr<const ReportDocument> answer;
    std::optional<QString> failure;
    try {
        QByteArray bytes = co_await m_api.reportsBytes(from, to, m_user.id);
        // Made apart from the awaited call: GCC 12 mishandles temporaries
        // among the arguments of a co_await.
        QFuture<ReadDocument> reading = readOnWorker(std::move(bytes));
        const ReadDocument read = co_await reading;
        if (read.failed)
            failure = reportsL().offline;
        answer = read.document;
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        failure = reportsL().offline;
    }
    if (!self || generation != self->m_generation)
        co_return;
    if (failure)
        m_error = failure;
    else
        m_document = std::move(answer);
    m_loading = false;
    refresh();
    if (!failure)
        showTab();
}

QCoro::Task<> ReportsScreen::choose(ReportPeriod period)
{
    if (period == ReportPeriod::Custom) {
        std::optional<OfficeDateRange> initial;
        if (m_period.custom)
            initial = OfficeDateRange{m_period.custom->first, m_period.custom->last};
        QPointer<ReportsScreen> self(this);
        const std::optional<OfficeDateRange> picked = co_await pickOfficeRange(this, initial);
        if (!self || !picked)
            co_return;
        // Made apart from the awaited call: GCC 12 mishandles a braced
        // temporary among the arguments of a co_await.
        const ReportDays days{picked->start, picked->end};
        co_await self->chooseDays(days);
        co_return;
    }
    m_period.period = period;
    m_chips->setSelected(int(period));
    relabelChips();
    co_await load();
}

QCoro::Task<> ReportsScreen::chooseDays(ReportDays days)
{
    m_period.custom = days;
    m_period.period = ReportPeriod::Custom;
    m_chips->setSelected(int(ReportPeriod::Custom));
    relabelChips();
    co_await load();
}

void ReportsScreen::refresh()
{
    const ReportsL &t = reportsL();
    setRefreshing(m_loading);
    if (m_error) {
        if (!m_errorPanel || m_errorPanel->message() != *m_error) {
            delete m_errorPanel;
            QPointer<ReportsScreen> self(this);
            std::function<void()> retry;
            if (*m_error != t.noAccess) {
                retry = [self] {
                    if (self)
                        self->load();
                };
            }
            m_errorPanel = new OfficeLoadError(*m_error, retry, m_errorPlace);
            m_errorPanel->setObjectName(QStringLiteral("reportError"));
            m_errorPlace->layout()->addWidget(m_errorPanel);
        }
        m_stack->setCurrentWidget(m_errorPlace);
    } else if (!m_document) {
        m_stack->setCurrentWidget(m_spinner);
    } else {
        m_stack->setCurrentWidget(m_view);
    }
    static_cast<QGraphicsOpacityEffect *>(m_view->graphicsEffect())->setOpacity(m_loading ? 0.5 : 1.0);

    const bool offered = m_document && !m_error;
    m_print->setVisible(offered);
    m_excel->setVisible(offered);
    QPointer<ReportsScreen> self(this);
    m_print->setOnTap(m_exporting ? std::function<void()>() : [self] {
        if (self)
            self->print(self->m_tabs->currentIndex());
    });
    m_excel->setOnTap(m_exporting ? std::function<void()>() : [self] {
        if (self)
            self->excel();
    });
}

void ReportsScreen::showTab()
{
    if (!m_document)
        return;
    const ReportsL &t = reportsL();
    ReportTab tab;
    try {
        tab = ReportTabs::build(m_tabs->currentIndex(), *m_document, context());
    } catch (const std::exception &) {
        // A part of the document in a shape the tab cannot read shows as
        // a tab without data rather than taking the page down.
        tab = reportList({});
    }
    m_shown = tab;
    // Read only: the items are shared with m_shown, and a year's list copied
    // for a log would cost more than the tab's first frame.
    const QList<ReportItem> &items = std::as_const(tab.items);
    // The tab and its first tiles as the page shows them, for support logs
    // and the roads: "reports: Продажи, Вчера: Выручка=1 234 UZS; Чеков=5".
    QStringList tiles;
    for (const ReportItem &item : items) {
        if (item.kind != ReportItem::Kind::Stats)
            continue;
        for (const auto &[label, value] : item.stats)
            tiles.append(label + u'=' + value);
        break;
    }
    // Then its first rows: "rows: Пересчёт управляющего=687 000 UZS (без
    // расхождений); …".
    QStringList rows;
    const auto logRow = [&rows](const ReportItem &row) {
        const ReportLine &line = std::get<ReportLine>(row.blocks.front());
        rows.append(line.label + u'=' + line.value +
                    (line.sub && !line.sub->isEmpty() ? QStringLiteral(" (") + *line.sub + u')' : QString()));
    };
    for (const ReportItem &item : items) {
        if (item.kind == ReportItem::Kind::Row && rows.size() < kLoggedRows)
            logRow(item);
        for (int made = 0;
             item.kind == ReportItem::Kind::Rows && made < item.rowCount && rows.size() < kLoggedRows; ++made)
            logRow(item.makeRow(made));
    }
    qCInfo(lcScreen).noquote() << "reports:"
                               << ReportTabs::title(m_tabs->currentIndex(), t) + QStringLiteral(", ") +
                                      m_period.chipLabel(m_period.period, t) + QStringLiteral(": ") +
                                      tiles.join(QStringLiteral("; ")) +
                                      (rows.isEmpty()
                                           ? QString()
                                           : QStringLiteral(" | rows: ") + rows.join(QStringLiteral("; ")));
    m_view->setTab(std::move(tab), t.noData, t.updateServer);
}

QCoro::Task<> ReportsScreen::print(int tabIndex)
{
    if (m_exporting || !m_document)
        co_return;
    const ReportsL &t = reportsL();
    const QDate today = ReportPeriodChoice::localToday();
    const QDateTime now = platform::Clock::instance().now().toLocalTime();
    QStringList subtitle;
    const std::shared_ptr<const Menu> menu = heldMenu();
    if (menu && menu->locationName && !menu->locationName->isEmpty())
        subtitle.append(t.locationCaption + QStringLiteral(": ") + *menu->locationName);
    subtitle.append(t.periodCaption + QStringLiteral(": ") +
                    m_period.printedLabel(today, t, currentLanguage()));
    subtitle.append(fmtDateTime(now));
    QList<ReportBlock> blocks;
    try {
        blocks = printBlocks(ReportTabs::build(tabIndex, *m_document, context()));
    } catch (const std::exception &) {
    }
    m_exporting = true;
    refresh();
    QPointer<ReportsScreen> self(this);
    bool failed = false;
    try {
        co_await printReport(this, std::move(blocks), t.noData, subtitle.join(QStringLiteral(" · ")),
                             t.title + QStringLiteral(": ") + ReportTabs::title(tabIndex, t),
                             QGuiApplication::layoutDirection());
    } catch (const std::exception &) {
        failed = true;
    }
    if (!self)
        co_return;
    if (failed)
        showVelkToast(this, reportsL().exportFailed, ToastKind::Error);
    m_exporting = false;
    refresh();
}

QCoro::Task<> ReportsScreen::shiftActions(Json shift)
{
    if (!m_document)
        co_return;
    const Json closedDays = m_document->tree({{"closedDays"}, {}});
    const std::optional<ShiftActionPlan> found =
        ShiftActionPlan::of(shift, reportField(closedDays, "closedDays"));
    if (!found || found->actions.isEmpty())
        co_return;
    const ShiftActionPlan plan = *found;
    const ReportsL &t = reportsL();
    QList<OptionChip> chips;
    for (ShiftActionPlan::Action action : plan.actions)
        chips.append({plan.label(action, t), std::nullopt, false});
    const QString title = t.shiftTitle;
    QPointer<ReportsScreen> self(this);
    // Made apart from the awaited call: GCC 12 mishandles temporaries among
    // the arguments of a co_await.
    const std::optional<int> picked = co_await pickOptionIndex(this, chips, title);
    if (!self || !picked || *picked < 0 || *picked >= plan.actions.size())
        co_return;
    const ShiftActionPlan::Action chosen = plan.actions[*picked];
    ShiftRequests api(m_api);
    const QString userId = m_user.id;
    std::optional<QString> failure;
    if (chosen == ShiftActionPlan::Action::Accept) {
        const QString prompt = t.recountPrompt;
        const std::optional<qint64> counted = co_await pickNumber(this, prompt);
        if (!self || !counted)
            co_return;
        // Whole currency units on the keypad; the service takes minor ones.
        const qint64 recounted = *counted * 100;
        const QString shiftId = plan.shiftId;
        try {
            co_await api.acceptShift(shiftId, recounted, userId);
        } catch (const ApiRejected &refused) {
            failure = refused.text();
        } catch (const std::exception &) {
            failure = reportsL().noConnection;
        }
    } else {
        const QString day = plan.day;
        try {
            co_await api.closeDay(day, userId);
        } catch (const ApiRejected &refused) {
            failure = refused.text();
        } catch (const std::exception &) {
            failure = reportsL().noConnection;
        }
    }
    if (!self)
        co_return;
    if (failure) {
        showVelkToast(this, *failure, ToastKind::Error);
        co_return;
    }
    showVelkToast(this,
                  chosen == ShiftActionPlan::Action::Accept ? reportsL().shiftAccepted : reportsL().dayClosed,
                  ToastKind::Success);
    co_await load();
}

QCoro::Task<> ReportsScreen::openStockItem(QString id, QString name)
{
    // The range of the moment of the tap, as a load would ask for it now.
    const std::optional<std::pair<QDateTime, QDateTime>> range =
        m_period.range(ReportPeriodChoice::localToday());
    const std::optional<QDateTime> from = range ? std::optional(range->first) : std::nullopt;
    const std::optional<QDateTime> to = range ? std::optional(range->second) : std::nullopt;
    // Named apart from the awaited call: GCC 12 mishandles temporaries among
    // the arguments of a co_await.
    const QPointer<QWidget> over(this);
    const ServiceClient api = m_api;
    const RosterUser user = m_user;
    co_await StockMovementsScreen::open(over, api, user, id, name, from, to);
}

QCoro::Task<> ReportsScreen::excel()
{
    if (m_exporting)
        co_return;
    const QDate today = ReportPeriodChoice::localToday();
    const std::optional<std::pair<QDateTime, QDateTime>> range = m_period.range(today);
    const QString fileName = m_period.fileName(today);
    // Made apart from the awaited call: GCC 12 mishandles a conditional
    // among the arguments of a co_await.
    const std::optional<QDateTime> from = range ? std::optional(range->first) : std::nullopt;
    const std::optional<QDateTime> to = range ? std::optional(range->second) : std::nullopt;
    m_exporting = true;
    refresh();
    QPointer<ReportsScreen> self(this);
    std::optional<QString> failure;
    try {
        QByteArray bytes = co_await m_api.reportsXlsx(from, to, m_user.id);
        if (!self)
            co_return;
        const bool saved = co_await saveOrShareFile(self, std::move(bytes), fileName);
        if (self && saved)
            showVelkToast(self, reportsL().fileSaved, ToastKind::Success);
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        failure = reportsL().exportFailed;
    }
    if (!self)
        co_return;
    if (failure)
        showVelkToast(this, *failure, ToastKind::Error);
    m_exporting = false;
    refresh();
}

} // namespace velk::office
