#include "office/ui/stock_count_detail_screen.h"

#include "core/service/api_rejected.h"
#include "i18n/inventory_l.h"
#include "i18n/string_table.h"
#include "kit/confirm_action.h"
#include "kit/icons.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_search_field.h"
#include "kit/office/office_status_chip.h"
#include "kit/plain_label.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "office/ui/stock_count_sheet_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velk::office {

namespace {

constexpr QRgb kBlue = 0xFF0A84FF;
constexpr QRgb kRed = 0xFFFF453A;
constexpr QRgb kOpenYellow = 0xFFFFD60A;
constexpr QRgb kDoneGreen = 0xFF30D158;

BarButton *footerButton(QChar icon, const QString &label, const char *name, std::optional<QRgb> colour)
{
    std::optional<QColor> tint;
    if (colour)
        tint = QColor::fromRgba(*colour);
    auto *button = new BarButton(icon, label, {.light = true, .colour = tint});
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

ConfirmRequest question(const QString &title, const QString &message, const QString &confirm,
                        const QString &cancel)
{
    ConfirmRequest request;
    request.title = title;
    request.message = message;
    request.confirmLabel = confirm;
    request.cancelLabel = cancel;
    request.danger = true;
    request.light = true;
    return request;
}

} // namespace

StockCountDetailScreen::FooterButtons StockCountDetailScreen::footerButtons()
{
    const InventoryL &t = inventoryL();
    return {.discard = footerButton(kit::icon::deleteOutline, t.discard, "stockCountDiscard", kRed),
            .save = footerButton(kit::icon::save, t.save, "stockCountSave", std::nullopt),
            .complete = footerButton(kit::icon::check, t.complete, "stockCountComplete", kBlue),
            .reopen = footerButton(kit::icon::undo, t.reopen, "stockCountReopen", kRed)};
}

StockCountDetailScreen::StockCountDetailScreen(ServiceClient api, RosterUser user, QString id,
                                               QWidget *parent)
    : StockCountDetailScreen(std::move(api), std::move(user), std::move(id), footerButtons(), parent)
{}

StockCountDetailScreen::StockCountDetailScreen(ServiceClient api, RosterUser user, QString id,
                                               FooterButtons footer, QWidget *parent)
    : OfficeLoadPage({.title = inventoryL().sheetTitle,
                      .load = [this] { load(); },
                      .refreshName = QStringLiteral("stockCountRefresh"),
                      .userId = user.id,
                      .onBack = [this] { leave(); },
                      .footerActions = {footer.discard, footer.save, footer.complete, footer.reopen}},
                     parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_id(std::move(id))
    , m_discard(footer.discard)
    , m_save(footer.save)
    , m_complete(footer.complete)
    , m_reopen(footer.reopen)
{
    setObjectName(QStringLiteral("stockCountDetailScreen"));
    m_error = new OfficeLoadError(QString(), {}, body());
    m_error->setObjectName(QStringLiteral("stockCountError"));
    addState(QStringLiteral("error"), m_error);

    m_head = new QWidget;
    m_head->setObjectName(QStringLiteral("stockCountHead"));
    auto *column = new QVBoxLayout(m_head);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(4);
    auto *top = new QHBoxLayout;
    m_started = wrappedLabel(QString(), 18, 700, palette::officeText, m_head);
    m_started->setObjectName(QStringLiteral("stockCountStarted"));
    top->addWidget(m_started, 1);
    column->addLayout(top);
    m_hint = wrappedLabel(inventoryL().openHint, 14, 400, palette::officeSecondary, m_head);
    m_hint->setObjectName(QStringLiteral("stockCountHint"));
    column->addWidget(m_hint);
    m_summary = wrappedLabel(QString(), 14, 600, palette::officeText, m_head);
    m_summary->setObjectName(QStringLiteral("stockCountSummary"));
    column->addWidget(m_summary);

    m_view = new StockCountSheetView(m_sheet);
    connect(m_view, &StockCountSheetView::typed, this, &StockCountDetailScreen::typed);
    OfficeListOptions listOptions;
    listOptions.wide = true;
    listOptions.onSearch = [this](const QString &query) { m_view->rebuild(query); };
    m_list = new OfficeListBody({m_head, m_view}, listOptions, body());
    m_list->setObjectName(QStringLiteral("stockCountDocument"));
    addState(QStringLiteral("document"), m_list);

    // The system back closes at once while nothing is unsaved; else it is
    // held and runs leave, which saves first.
    Navigator::setPopGuard(this, [this](const RouteResult &) {
        if (!m_sheet.isChanged())
            return true;
        if (!m_busy)
            leave();
        return false;
    });
    new ScreenPlaces(this);
    refresh();
}

QCoro::Task<> StockCountDetailScreen::open(QPointer<QWidget> context, ServiceClient api, RosterUser user,
                                           QString id)
{
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator)
        co_return;
    co_await navigator->push(new StockCountDetailScreen(std::move(api), std::move(user), std::move(id)));
}

QCoro::Task<> StockCountDetailScreen::load()
{
    // Only the latest load's answer is applied.
    const quint64 generation = ++m_generation;
    QPointer<StockCountDetailScreen> self(this);
    std::optional<QString> failure;
    Json count;
    try {
        count = co_await m_api.stockCountDetail(m_id, m_user.id);
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        failure = inventoryL().noConnection;
    }
    if (!self || generation != self->m_generation)
        co_return;
    if (failure) {
        m_errorText = failure;
    } else {
        m_errorText.reset();
        m_sheet.load(count);
    }
    refresh();
    if (!failure)
        logCount();
}

void StockCountDetailScreen::refresh()
{
    fillFooter();
    if (m_errorText) {
        showPanel(m_error, *m_errorText, [this] {
            m_errorText.reset();
            refresh();
            load();
        });
        return;
    }
    if (!m_sheet.hasCount()) {
        showLoading();
        return;
    }
    fillHead();
    m_view->rebuild(m_list->searchField() ? m_list->searchField()->text() : QString());
    showState(m_list);
}

void StockCountDetailScreen::fillHead()
{
    const InventoryL &t = inventoryL();
    const bool open = m_sheet.isOpen();
    m_started->setText(fmt(t.startedBy, {{QStringLiteral("name"), m_sheet.startedByName()}}));
    // The chip is made anew: it keeps no setters.
    delete m_chip;
    m_chip =
        new OfficeStatusChip(open ? t.statusOpen : t.statusDone, open ? kOpenYellow : kDoneGreen, m_head);
    m_chip->setObjectName(QStringLiteral("stockCountStatus"));
    static_cast<QHBoxLayout *>(m_head->layout()->itemAt(0)->layout())->addWidget(m_chip, 0, Qt::AlignTop);
    m_hint->setVisible(open);
    const QString summary = !open && m_sheet.hasBook() ? m_sheet.valueSummary(t) : QString();
    m_summary->setText(summary);
    m_summary->setVisible(!summary.isEmpty());
}

void StockCountDetailScreen::fillFooter()
{
    const bool loaded = m_sheet.hasCount();
    const bool open = loaded && m_sheet.isOpen();
    backButton()->setVisible(!m_busy);
    const std::pair<BarButton *, std::function<void()>> openActions[] = {
        {m_discard, [this] { discard(); }}, {m_save, [this] { save(); }}, {m_complete, [this] {
                                                                               complete();
                                                                           }}};
    for (const auto &[button, action] : openActions) {
        button->setVisible(open);
        button->setOnTap(open && !m_busy ? action : std::function<void()>());
    }
    const bool reopenable = loaded && !open && m_user.has(QString::fromLatin1(kReopenPermission));
    m_reopen->setVisible(reopenable);
    m_reopen->setOnTap(reopenable && !m_busy ? std::function<void()>([this] { reopen(); }) : nullptr);
}

void StockCountDetailScreen::setBusy(bool busy)
{
    m_busy = busy;
    fillFooter();
}

void StockCountDetailScreen::typed(int line, const QString &text)
{
    if (line < 0 || line >= int(m_sheet.lines().size()))
        return;
    m_sheet.type(m_sheet.lines()[size_t(line)].productId, text);
    m_view->refreshLine(line);
}

QCoro::Task<bool> StockCountDetailScreen::send(QCoro::Task<Json> request)
{
    QPointer<StockCountDetailScreen> self(this);
    std::optional<QString> failure;
    try {
        co_await request;
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        failure = inventoryL().noConnection;
    }
    if (!self)
        co_return false;
    if (failure)
        showVelkToast(self, *failure, ToastKind::Error);
    co_return !failure;
}

QCoro::Task<> StockCountDetailScreen::saveLines(bool completing)
{
    if (m_busy || !m_sheet.hasCount())
        co_return;
    QPointer<StockCountDetailScreen> self(this);
    setBusy(true);
    const StockCountSheet::Outgoing outgoing = m_sheet.buildLines();
    const Json lines = outgoing.lines;
    bool taken = false;
    if (completing)
        taken = co_await send(m_api.completeStockCount(m_id, lines, m_user.id));
    else
        taken = co_await send(m_api.saveStockCountLines(m_id, lines, m_user.id));
    if (!self)
        co_return;
    if (taken) {
        m_sheet.saved(outgoing.revision);
        co_await load();
        if (!self)
            co_return;
    }
    setBusy(false);
}

QCoro::Task<> StockCountDetailScreen::complete()
{
    if (m_busy || !m_sheet.hasCount())
        co_return;
    QPointer<StockCountDetailScreen> self(this);
    co_await saveLines(false);
    if (!self || !m_sheet.hasCount() || !m_sheet.isOpen())
        co_return;
    const InventoryL &t = inventoryL();
    ConfirmRequest ask = question(t.completeQuestion, m_sheet.completionMessage(t), t.complete, t.save);
    const bool confirmed = co_await confirmAction(this, std::move(ask));
    if (!self || !confirmed)
        co_return;
    co_await saveLines(true);
}

QCoro::Task<> StockCountDetailScreen::reopen()
{
    if (m_busy || !m_sheet.hasCount())
        co_return;
    QPointer<StockCountDetailScreen> self(this);
    const InventoryL &t = inventoryL();
    ConfirmRequest ask = question(t.reopenQuestion, t.reopenMessage, t.reopen, t.keepCounting);
    const bool confirmed = co_await confirmAction(this, std::move(ask));
    if (!self || !confirmed || m_busy)
        co_return;
    setBusy(true);
    const bool taken = co_await send(m_api.reopenStockCount(m_id, m_user.id));
    if (!self)
        co_return;
    if (taken) {
        co_await load();
        if (!self)
            co_return;
    }
    setBusy(false);
}

QCoro::Task<> StockCountDetailScreen::discard()
{
    if (m_busy || !m_sheet.hasCount())
        co_return;
    QPointer<StockCountDetailScreen> self(this);
    const InventoryL &t = inventoryL();
    ConfirmRequest ask = question(t.discardQuestion, t.discardMessage, t.discard, t.keepCounting);
    const bool confirmed = co_await confirmAction(this, std::move(ask));
    if (!self || !confirmed || m_busy)
        co_return;
    setBusy(true);
    const bool taken = co_await send(m_api.stockCounts().remove(m_id, m_user.id));
    if (!self)
        co_return;
    if (!taken) {
        setBusy(false);
        co_return;
    }
    // Busy until the page is gone.
    if (Navigator *navigator = Navigator::of(this))
        navigator->popFrom(this);
}

QCoro::Task<> StockCountDetailScreen::leave()
{
    if (m_busy)
        co_return;
    QPointer<StockCountDetailScreen> self(this);
    if (m_sheet.isChanged() && m_sheet.hasCount() && m_sheet.isOpen()) {
        co_await saveLines(false);
        if (!self || m_sheet.isChanged())
            co_return;
    }
    if (Navigator *navigator = Navigator::of(this); navigator && navigator->isInTopRoute(this))
        navigator->popFrom(this);
}

void StockCountDetailScreen::logCount() const
{
    // What the sheet shows, for support logs and the end-to-end roads.
    if (!lcScreen().isInfoEnabled())
        return;
    const InventoryL &t = inventoryL();
    QStringList lines;
    for (const StockCountSheet::Line &line : m_sheet.lines()) {
        const QString typed = m_sheet.text(line.productId);
        if (!typed.isEmpty())
            lines.append(line.name + QStringLiteral(" · ") + typed);
    }
    qCInfo(lcScreen).noquote() << "stock count:" << (m_sheet.isOpen() ? t.statusOpen : t.statusDone) << "|"
                               << lines.join(QStringLiteral(" | "));
}

} // namespace velk::office
