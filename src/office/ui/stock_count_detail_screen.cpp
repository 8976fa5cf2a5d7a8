/*
 * Shows one stock count and runs its saving, completing, reopening and discarding, with m_sheet
 * holding the state that the head, lines and footer are drawn from. The base page calls in through
 * fetch, took, fillDocument and fillFooter; typed text goes from the view to typed and on into the
 * sheet. Saving and completing share saveLines, which sends the lines, marks them saved and then
 * settles. Actions that wait check afterwards that the page still exists before touching it.
 */
#include "office/ui/stock_count_detail_screen.h"

#include "i18n/inventory_l.h"
#include "i18n/string_table.h"
#include "kit/confirm_action.h"
#include "kit/icons.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_search_field.h"
#include "kit/office/office_status_chip.h"
#include "kit/plain_label.h"
#include "kit/theme.h"
#include "office/ui/stock_count_sheet_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velk::office {

namespace {

// QRgb is laid out as 0xAARRGGBB, so the leading FF makes these colours opaque.
constexpr QRgb kBlue = 0xFF0A84FF;
constexpr QRgb kRed = 0xFFFF453A;
constexpr QRgb kOpenYellow = 0xFFFFD60A;
constexpr QRgb kDoneGreen = 0xFF30D158;

BarButton *footerButton(QChar icon, const QString &label, const char *name, std::optional<QRgb> colour)
{
    std::optional<QColor> tint;
    // Without a colour the tint stays unset and the choice is left to BarButton.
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

// The buttons are made before the page because the base constructor needs them in its footer list,
// while this class also keeps them in members that do not exist yet at that point. The public
// constructor therefore makes them and delegates, passing the same four pointers to both.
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

// The callbacks given to the base use m_view and m_sheet, which are set up only after the base, so
// they must not run during its construction.
StockCountDetailScreen::StockCountDetailScreen(ServiceClient api, RosterUser user, QString id,
                                               FooterButtons footer, QWidget *parent)
    : StockDocumentPage(std::move(api), std::move(user), std::move(id),
                        {.prefix = QStringLiteral("stockCount"),
                         .title = inventoryL().sheetTitle,
                         .noConnection = inventoryL().noConnection,
                         .footer = {footer.discard, footer.save, footer.complete, footer.reopen},
                         .onSearch = [this](const QString &query) { m_view->search(query); },
                         .onBack = [this] { leave(); }},
                        parent)
    , m_discard(footer.discard)
    , m_save(footer.save)
    , m_complete(footer.complete)
    , m_reopen(footer.reopen)
{
    // Made without a parent: the page must delete it itself until fillDocument places it.
    m_head = new QWidget;
    m_head->setObjectName(QStringLiteral("stockCountHead"));
    auto *column = new QVBoxLayout(m_head);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(4);
    // This row must stay the first item of the column, as fillDocument finds it by index 0 to add
    // the status chip.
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
    m_view = new StockCountSheetView(m_sheet, m_head);
    connect(m_view, &StockCountSheetView::typed, this, &StockCountDetailScreen::typed);

    // The system back closes at once while nothing is unsaved; else it is
    // held and runs leave, which saves first.
    Navigator::setPopGuard(this, [this](const RouteResult &) {
        if (!m_sheet.isChanged())
            return true;
        // While a request runs and changes are unsaved, the back is held without starting a second
        // save.
        if (!isBusy())
            leave();
        return false;
    });
    fillFooter();
    showLoading();
}

StockCountDetailScreen::~StockCountDetailScreen()
{
    // Until the first load the head and the lines stand in no document.
    if (!m_placed)
        delete m_head;
}

QCoro::Task<> StockCountDetailScreen::open(QPointer<QWidget> context, ServiceClient api, RosterUser user,
                                           QString id)
{
    co_await push(context, new StockCountDetailScreen(std::move(api), std::move(user), std::move(id)));
}

QCoro::Task<Json> StockCountDetailScreen::fetch()
{
    return api().stockCountDetail(id(), user().id);
}

// The sheet must take the document before the page is filled, since fillDocument and fillFooter
// read the sheet and not the answer.
void StockCountDetailScreen::took(const Json &document)
{
    m_sheet.load(document);
}

void StockCountDetailScreen::fillDocument()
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
    // The value summary is only for a closed count whose sheet has book figures; an open one shows
    // the hint instead.
    const QString summary = !open && m_sheet.hasBook() ? m_sheet.valueSummary(t) : QString();
    m_summary->setText(summary);
    m_summary->setVisible(!summary.isEmpty());
    // The same head and lines stay for the page's life: the editor in them
    // keeps its text and caret through every reload.
    if (!m_placed) {
        setParts(m_head, m_view);
        m_placed = true;
    }
    // The current search text is passed again so a reload keeps the lines filtered; without a
    // search field the query is empty.
    m_view->rebuild(document()->searchField() ? document()->searchField()->text() : QString());
}

// Until the sheet has a count all four buttons are hidden. An open count shows discard, save and
// complete; a closed one shows reopen, and only to users with the permission. During a request the
// buttons stay visible but get an empty action, so taps do nothing, and the back button is hidden.
void StockCountDetailScreen::fillFooter()
{
    const bool loaded = m_sheet.hasCount();
    const bool open = loaded && m_sheet.isOpen();
    const bool busy = isBusy();
    backButton()->setVisible(!busy);
    const std::pair<BarButton *, std::function<void()>> openActions[] = {
        {m_discard, [this] { discard(); }}, {m_save, [this] { save(); }}, {m_complete, [this] {
                                                                               complete();
                                                                           }}};
    for (const auto &[button, action] : openActions) {
        button->setVisible(open);
        button->setOnTap(open && !busy ? action : std::function<void()>());
    }
    const bool reopenable = loaded && !open && user().has(QString::fromLatin1(kReopenPermission));
    m_reopen->setVisible(reopenable);
    // The lambda is wrapped by hand because it and nullptr have no common type for the
    // conditional.
    m_reopen->setOnTap(reopenable && !busy ? std::function<void()>([this] { reopen(); }) : nullptr);
}

// line is a position in the sheet's lines and is checked against them, but the text is stored by
// product id. Only that line is refreshed, not the whole view.
void StockCountDetailScreen::typed(int line, const QString &text)
{
    if (line < 0 || line >= int(m_sheet.lines().size()))
        return;
    m_sheet.type(m_sheet.lines()[size_t(line)].productId, text);
    m_view->refreshLine(line);
}

QCoro::Task<> StockCountDetailScreen::saveLines(bool completing)
{
    if (isBusy() || !m_sheet.hasCount())
        co_return;
    QPointer<StockCountDetailScreen> self(this);
    // The revision belongs to exactly these lines. Handing it back to saved lets the sheet tell
    // what was sent from what was typed during the request.
    const StockCountSheet::Outgoing outgoing = m_sheet.buildLines();
    const Json lines = outgoing.lines;
    std::optional<Json> taken;
    if (completing)
        taken = co_await begin(api().completeStockCount(id(), lines, user().id));
    else
        taken = co_await begin(api().saveStockCountLines(id(), lines, user().id));
    // No answer means the request did not go through: the sheet is not marked as saved and nothing
    // is reloaded.
    if (!self || !taken)
        co_return;
    m_sheet.saved(outgoing.revision);
    co_await settle();
}

// Saves first, so that the question is worded from a sheet the service has already received, and
// then sends the lines again with the completion. That is why the cancel label reads as save:
// declining leaves the count saved and open.
QCoro::Task<> StockCountDetailScreen::complete()
{
    if (isBusy() || !m_sheet.hasCount())
        co_return;
    QPointer<StockCountDetailScreen> self(this);
    co_await saveLines(false);
    // The count is checked again because the reload after the save may show that it was closed
    // elsewhere.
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
    const InventoryL &t = inventoryL();
    // The request is passed as a callable because a QCoro task starts as soon as it is made; step
    // can then hold it back until it is wanted.
    co_await step([this] { return api().reopenStockCount(id(), user().id); },
                  question(t.reopenQuestion, t.reopenMessage, t.reopen, t.keepCounting));
}

QCoro::Task<> StockCountDetailScreen::discard()
{
    if (isBusy() || !m_sheet.hasCount())
        co_return;
    QPointer<StockCountDetailScreen> self(this);
    const InventoryL &t = inventoryL();
    ConfirmRequest ask = question(t.discardQuestion, t.discardMessage, t.discard, t.keepCounting);
    const bool confirmed = co_await confirmAction(this, std::move(ask));
    // Busy is tested again because begin is called directly here; complete can skip this, as
    // saveLines does its own check.
    if (!self || !confirmed || isBusy())
        co_return;
    // There is no settle after a removal, since the count can no longer be loaded. The page closes
    // directly and not through leave, which would try to save the lines first.
    const std::optional<Json> taken = co_await begin(api().stockCounts().remove(id(), user().id));
    // Busy until the page is gone.
    if (self && taken) {
        if (Navigator *navigator = Navigator::of(self))
            navigator->popFrom(self);
    }
}

QCoro::Task<> StockCountDetailScreen::leave()
{
    if (isBusy())
        co_return;
    QPointer<StockCountDetailScreen> self(this);
    // Only changes in an open count are saved; otherwise the page closes without a request.
    if (m_sheet.isChanged() && m_sheet.hasCount() && m_sheet.isOpen()) {
        co_await saveLines(false);
        // Still changed means the save failed or more was typed meanwhile. If 7 is sent and 8 is
        // typed before the answer, the page stays so that the 8 is not lost.
        if (!self || m_sheet.isChanged())
            co_return;
    }
    // After the wait another page may lie on top, or this one may be closed already, so it pops
    // only from the top route.
    if (Navigator *navigator = Navigator::of(this); navigator && navigator->isInTopRoute(this))
        navigator->popFrom(this);
}

// Gives one line such as "stock count: <status> | Milk · 3 | Tea · 2", leaving out products with
// no text. With nothing typed it ends right after the first separator.
QString StockCountDetailScreen::logLine() const
{
    // What the sheet shows, for support logs and the end-to-end roads.
    const InventoryL &t = inventoryL();
    QStringList lines;
    for (const StockCountSheet::Line &line : m_sheet.lines()) {
        const QString typed = m_sheet.text(line.productId);
        if (!typed.isEmpty())
            lines.append(line.name + QStringLiteral(" · ") + typed);
    }
    return QStringLiteral("stock count: ") + (m_sheet.isOpen() ? t.statusOpen : t.statusDone) +
           QStringLiteral(" | ") + lines.join(QStringLiteral(" | "));
}

} // namespace velk::office
