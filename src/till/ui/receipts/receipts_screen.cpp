/*
 * Shows the receipts of one cash shift and carries a tapped receipt through its copy, printing or
 * refund. The user's actions run as coroutines that wait for the service or for modals.
 * ShiftReceipts holds what is known (rows, failure, chosen shift), and refresh() alone turns that
 * into the visible page, so code that changes the state calls refresh() afterwards. Lists come
 * from the OfflineStore caches first and from the service after. The screen may be destroyed
 * during a wait, so each coroutine checks a QPointer to itself before it touches a member again.
 */
#include "till/ui/receipts/receipts_screen.h"

#include "core/menu/menu.h"
#include "core/menu/menu_source.h"
#include "core/numbers/format.h"
#include "core/service/api_rejected.h"
#include "core/service/shift_requests.h"
#include "i18n/l.h"
#include "i18n/offline_ops_l.h"
#include "i18n/string_table.h"
#include "i18n/tools_l.h"
#include "kit/busy_overlay.h"
#include "kit/confirm_action.h"
#include "kit/icons.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "printing/payment_methods.h"
#include "printing/printer_exception.h"
#include "printing/printer_settings.h"
#include "printing/receipt_printer.h"
#include "sync/cash_shift.h"
#include "sync/lenient_json.h"
#include "sync/list_caches.h"
#include "sync/offline_store.h"
#include "till/receipts/receipt_copy_lines.h"
#include "till/receipts/receipt_row_list.h"
#include "till/refusal_or.h"
#include "till/returns/refund_sending.h"
#include "till/ui/dialogs/till_dialogs.h"
#include "till/ui/receipts/receipt_copy_view.h"
#include "till/ui/receipts/receipt_row_delegate.h"
#include "till/ui/receipts/shift_card.h"

#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>

namespace velk::till {

namespace {

constexpr QChar kHistory{0xe889};
constexpr int kChooserWidth = 420;
constexpr double kChooserHeight = 0.85;
constexpr int kCopyWidth = 480;
constexpr double kCopyHeight = 0.92;

// Receipt data that carries only what is left to refund (made outside the
// coroutines: a braced JSON list there trips the compiler).
Json totalOnly(qint64 total)
{
    // refund() reads nothing but the total from its data; the order id and number come from the
    // row.
    return Json{{"total", total}};
}

QString amountTitle(qint64 total)
{
    return fmt(toolsL().refundAmount, {{QStringLiteral("max"), formatMoney(total)}});
}

// A refund done ({amount} and {currency}) or queued ({amount} with the
// currency in it), trimmed.
QString refundedText(const QString &text, const QString &money, const QString &currency)
{
    // Texts without a currency place get both in one: money "5.00" and currency "EUR" go in as
    // "5.00 EUR". With no currency known, the trim drops the space left behind.
    if (!text.contains(QStringLiteral("{currency}")))
        return fmt(text, {{QStringLiteral("amount"), figuresInSentence((money + u' ' + currency).trimmed())}})
            .trimmed();
    return fmt(text, {{QStringLiteral("amount"), money}, {QStringLiteral("currency"), currency}}).trimmed();
}

ConfirmRequest refundQuestion(const QString &number, const QString &money, const QString &currency,
                              const QString &method)
{
    const ToolsL &t = toolsL();
    return {.title = t.refundConfirmTitle,
            .message = fmt(t.refundConfirm, {{QStringLiteral("n"), number},
                                             {QStringLiteral("amount"), money},
                                             {QStringLiteral("currency"), currency},
                                             {QStringLiteral("method"), method}}),
            .confirmLabel = fmt(t.refundButton, {{QStringLiteral("amount"), money}}),
            .cancelLabel = t.refundCancel,
            .danger = true,
            .light = true};
}

ModalOptions copyModal(const QString &number)
{
    return {.title = fmt(toolsL().receiptTitle, {{QStringLiteral("n"), number}}),
            .backgroundColor = QColor::fromRgba(palette::officeSurface),
            .foregroundColor = QColor::fromRgba(palette::officeText),
            .maxHeightFactor = kCopyHeight};
}

// The row's number as its title and question name it.
QString numberOf(const Json &row)
{
    return ReceiptRowList::number(row);
}

// The chooser's body: the failure's text, "no shifts yet", or the shifts in
// the service's order; a tap closes the modal with the shift's id.
QWidget *shiftChoices(QWidget *modal, const std::optional<QList<Json>> &shifts, const QString &failure)
{
    const ToolsL &t = toolsL();
    // A missing list means the request failed, an empty one that the service answered with no
    // shifts; only the first shows the failure's text.
    if (!shifts || shifts->isEmpty()) {
        auto *text = wrappedLabel(shifts ? t.noShifts : failure, 15, 400, palette::officeSecondary, modal);
        text->setObjectName(QStringLiteral("shiftChoicesText"));
        text->setAlignment(Qt::AlignCenter);
        text->setContentsMargins(20, 28, 20, 32);
        return text;
    }
    auto *cards = new QWidget;
    auto *column = new QVBoxLayout(cards);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(8);
    for (const Json &shift : *shifts) {
        const std::optional<QString> id = lenient::text(shift, "id");
        // A shift without a readable count is still listed, with 0.
        const std::optional<qint64> count = lenient::integer(shift, "orderCount");
        auto *card = new ShiftCard({.period = ShiftReceipts::shiftPeriod(shift),
                                    .count = QString::number(count.value_or(0)) + u' ' + t.receiptsCount,
                                    .pill = ShiftReceipts::isOpenShift(shift) ? t.currentShift : QString()},
                                   cards);
        card->setObjectName(QStringLiteral("shiftChoice"));
        card->setProperty("shiftId", id.value_or(QString()));
        // A shift without a usable id keeps its card but gets no click handler, so it can be seen
        // and not chosen. The id is captured by value because the loop's variables are gone when
        // the tap comes.
        if (id && !id->isEmpty()) {
            QObject::connect(card, &QAbstractButton::clicked, card, [card, id = *id] {
                if (Navigator *navigator = Navigator::of(card))
                    navigator->popFromWith(card, id);
            });
        }
        column->addWidget(card);
    }
    column->addStretch(1);
    QScrollArea *scroll = verticalScroll(cards, modal);
    scroll->setObjectName(QStringLiteral("shiftChoices"));
    return scroll;
}

} // namespace

ReceiptsScreen::ReceiptsScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : ReceiptsScreen(std::move(api), std::move(user),
                     new OfficeIconButton(kHistory, 24, rgba(palette::officeText), 20), parent)
{}

// The button is created before this constructor runs so that the same pointer can go both to the
// base's actions and to m_history. The base is built before the members: user.id is read there
// before user is moved into m_user, and the callbacks that capture this must not run until
// construction is over.
ReceiptsScreen::ReceiptsScreen(ServiceClient api, RosterUser user, QAbstractButton *history, QWidget *parent)
    : OfficeLoadPage({.title = toolsL().receipts,
                      .load = [this] { load(); },
                      .actions = {history},
                      .refreshName = QStringLiteral("receiptsRefresh"),
                      .userId = user.id,
                      .onBack = [this] { back(); }},
                     parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_rows(new ReceiptRowList(this))
    , m_history(history)
{
    setObjectName(QStringLiteral("receiptsScreen"));
    m_history->setObjectName(QStringLiteral("receiptsHistory"));
    connect(m_history, &QAbstractButton::clicked, this, [this] { pickOtherShift(); });

    m_failure = new OfficeLoadError(
        QString(), [this] { load(); }, body());
    m_failure->setObjectName(QStringLiteral("receiptsFailure"));
    m_failure->setIcon(kit::icon::cloudOff, palette::error);
    addState(QStringLiteral("error"), m_failure);
    // Built without a retry action, unlike the failure panel: it serves the states where loading
    // again is not offered.
    m_message = new OfficeLoadError(QString(), {}, body());
    m_message->setObjectName(QStringLiteral("receiptsMessage"));
    addState(QStringLiteral("message"), m_message);
    m_list = new QListView(body());
    m_list->setObjectName(QStringLiteral("receiptsList"));
    m_list->setModel(m_rows);
    m_list->setItemDelegate(new ReceiptRowDelegate(m_list));
    // Equal rows: the view lays out and paints only the rows in sight, so
    // thousands of receipts show as fast as a few.
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    // With pixel scrolling the scroll bar's value is a pixel offset, which refresh() saves and
    // restores.
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette listColours = m_list->palette();
    listColours.setColor(QPalette::Base, rgba(palette::officePage));
    m_list->setPalette(listColours);
    QScroller::grabGesture(m_list->viewport(), QScroller::TouchGesture);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) { openRow(index.row()); });
    addState(QStringLiteral("list"), m_list);

    // The labels are set first, then refresh() asks the state for its failure or empty text again,
    // so a notice on show changes language too.
    bindTexts(this, [this] {
        retranslate();
        refresh();
    });
}

ReceiptsScreen::~ReceiptsScreen() = default;

QString ReceiptsScreen::currency() const
{
    const auto menu = OfflineStore::instance().menu();
    return menu ? menu->currency : QString();
}

QCoro::Task<> ReceiptsScreen::load()
{
    QPointer<ReceiptsScreen> self(this);
    // No ticket means there is nothing to fetch; refresh() then shows whatever the state says
    // about it. Otherwise the ticket ties this load to its shift, and the same ticket is handed
    // back when the load ends.
    const std::optional<ShiftReceipts::Ticket> ticket =
        m_state.beginLoad(OfflineStore::instance().shift().id());
    if (!ticket) {
        refresh();
        co_return;
    }
    const QString name = ticket->cacheName();
    ListCaches &lists = OfflineStore::instance().lists();
    // Rows kept from an earlier load appear before the wait begins, so a slow or absent service
    // does not hold them back.
    m_state.showCached(*ticket, lists.cached(name));
    refresh();
    // Shared between this coroutine and the fetch, which may outlive the screen. It stays null
    // unless the fetch fails with a std::exception.
    auto failure = std::make_shared<std::exception_ptr>();
    const QString shiftId = ticket->shiftId;
    const QString userId = m_user.id;
    // Named, not a temporary of the co_await: it must outlive the wait.
    const ListCaches::Fetch fetch = [failure, shiftId, userId](ServiceClient client) -> QCoro::Task<Json> {
        std::exception_ptr error;
        try {
            co_return co_await ShiftRequests(client).shiftOrders(shiftId, userId);
        } catch (const std::exception &) {
            error = std::current_exception();
        }
        *failure = error;
        // Rethrown so that the cache's refresh sees the failure as well; the copy in *failure is
        // how this load learns the reason.
        std::rethrow_exception(error);
    };
    auto refreshing = lists.refresh(name, fetch);
    co_await std::move(refreshing);
    if (!self)
        co_return;
    // The list is read from the cache again, because the rows came in through the cache and not as
    // a result of the wait. The state gets both the rows and the failure and decides what to show.
    m_state.finishLoad(*ticket, OfflineStore::instance().lists().cached(name), *failure);
    refresh();
}

QCoro::Task<> ReceiptsScreen::pickOtherShift()
{
    QPointer<ReceiptsScreen> self(this);
    // Stays unset when the request fails, which is how shiftChoices() tells a failure from an
    // empty history.
    std::optional<QList<Json>> shifts;
    QString failure;
    try {
        const Json answer = co_await ShiftRequests(m_api).shiftHistory(m_user.id);
        QList<Json> list;
        // Entries that are not objects are skipped rather than failing the whole history.
        for (const Json &shift : answer) {
            if (shift.is_object())
                list.append(shift);
        }
        shifts = std::move(list);
    } catch (const ApiRejected &refusal) {
        failure = refusal.text();
    } catch (const std::exception &) {
        failure = toolsL().receiptsOffline;
    }
    if (!self)
        co_return;
    // The modal opens after a failure too, with the reason as its body. The captures are copies,
    // so the builder does not depend on this coroutine's locals.
    const ModalBuilder build = [shifts, failure](QWidget *modal) {
        return shiftChoices(modal, shifts, failure);
    };
    ModalOptions options{.title = toolsL().otherShifts,
                         .backgroundColor = QColor::fromRgba(palette::officeSurface),
                         .foregroundColor = QColor::fromRgba(palette::officeText),
                         .maxHeightFactor = kChooserHeight};
    const std::optional<QString> chosen =
        co_await showCenteredModal<QString>(this, build, kChooserWidth, options);
    if (!self || !chosen)
        co_return;
    // The choice must be in the state before load() runs, since beginLoad() there takes the shift
    // to fetch from the state. The refresh() between them replaces the old shift's rows without
    // waiting for the service.
    m_state.choose(*chosen);
    refresh();
    co_await load();
}

void ReceiptsScreen::back()
{
    Navigator *nav = Navigator::of(this);
    // Tested before m_state.back(), which can change the shown shift: while another route lies on
    // top, back must leave the state alone.
    if (!nav || !nav->isInTopRoute(this))
        return;
    // True means there is no earlier shift to leave, so the screen itself closes. Otherwise the
    // state has returned to the open shift, which is shown and loaded again.
    if (m_state.back()) {
        nav->maybePop();
        return;
    }
    refresh();
    load();
}

void ReceiptsScreen::openRow(int row)
{
    // The row is passed to open() by value, so the coroutine keeps its own copy even if the list
    // is replaced while it waits. QCoro tasks start at once, so the returned task need not be
    // awaited.
    if (row >= 0 && row < m_rows->rowCount())
        open(m_rows->row(row));
}

bool ReceiptsScreen::canQueue()
{
    return MenuSource::capabilities().offlineOps;
}

void ReceiptsScreen::toast(const QString &text, bool error)
{
    showVelkToast(this, text, error ? ToastKind::Error : ToastKind::Success);
}

QCoro::Task<> ReceiptsScreen::open(Json row)
{
    QPointer<ReceiptsScreen> self(this);
    const std::optional<QString> id = lenient::text(row, "id");
    if (!id || id->isEmpty())
        co_return;
    const QString name = QStringLiteral("receipt.") + *id;
    const PrinterSettings settings = PrinterSettings::load();
    std::optional<Json> data;
    std::exception_ptr failure;
    try {
        data = co_await ShiftRequests(m_api).receiptData(*id, m_user.id);
    } catch (const std::exception &) {
        // Only stored here, because C++ does not allow co_await inside a catch handler and the
        // fallback below may have to wait for refund().
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    const auto menu = OfflineStore::instance().menu();
    std::optional<QStringList> lines;
    if (data) {
        // Lines are made before anything is cached: they stay unset for data that gives no copy,
        // and the check further down then reports the receipt as unreadable.
        lines = receiptCopyLines(*data, settings.width, menu.get());
        // Data that makes no copy is not kept: a later copy would be wrong.
        if (lines)
            OfflineStore::instance().lists().patch(name, [data](QList<Json>) { return QList<Json>{*data}; });
    } else if (isRefusal(failure)) {
        // A refusal is an answer from the service, so it ends here and neither the cached copy nor
        // an offline refund is tried.
        toast(refusalOr(failure, QString()), true);
        co_return;
    } else {
        const std::optional<QList<Json>> cached = OfflineStore::instance().lists().cached(name);
        // Reached only when the request failed without a refusal. With no copy kept there is
        // nothing to show, so a location that works offline goes straight to the refund and any
        // other is told there is no connection.
        if (!cached || cached->isEmpty()) {
            if (!canQueue()) {
                toast(toolsL().noConnection, true);
                co_return;
            }
            const Json rowTotal = totalOnly(lenient::money(row, "total"));
            co_await refund(row, rowTotal);
            co_return;
        }
        // The row knows what is left to refund since the copy was kept.
        data = cached->first();
        // For example, a copy kept with total 5000 and a row since lowered to 3000 gives a copy
        // and a refund limit of 3000. This has to come before the lines are made, or they would
        // still show 5000. A row without a numeric total leaves the copy's own.
        if (const Json *total = lenient::member(row, "total"); total && total->is_number())
            (*data)["total"] = *total;
        lines = receiptCopyLines(*data, settings.width, menu.get());
    }
    if (!lines) {
        toast(toolsL().receiptUnreadable, true);
        co_return;
    }

    const QStringList copy = *lines;
    const int width = settings.width;
    const ModalBuilder build = [copy, width](QWidget *modal) {
        return new ReceiptCopyView(copy, width, modal);
    };
    const ModalOptions options = copyModal(numberOf(row));
    const std::optional<QString> chosen =
        co_await showCenteredModal<QString>(this, build, kCopyWidth, options);
    if (!self || !chosen)
        co_return;
    // Any answer other than "refund" goes on to printing; closing the modal without an answer has
    // already returned above.
    if (*chosen == QLatin1String("refund")) {
        const Json shown = *data;
        co_await refund(row, shown);
        co_return;
    }
    try {
        co_await ReceiptPrinter::printLines(settings, copy, OfflineStore::instance().menu());
    } catch (const PrinterException &e) {
        // Printing may outlast the screen, and then there is nowhere left to show the message.
        if (self)
            toast(e.message(), true);
    }
}

QCoro::Task<> ReceiptsScreen::refund(Json row, Json data)
{
    QPointer<ReceiptsScreen> self(this);
    const std::optional<QString> orderId = lenient::text(row, "id");
    if (!orderId || orderId->isEmpty())
        co_return;
    if (!m_user.has(QStringLiteral("order.refund"))) {
        toast(toolsL().noRefundRight, true);
        co_return;
    }
    const qint64 total = lenient::money(data, "total");
    // Nothing left to give back is told as a plain notice, not an error. The check also keeps the
    // picker from opening on a zero or negative total.
    if (total <= 0) {
        toast(toolsL().fullyRefunded, false);
        co_return;
    }
    // The picker counts in units while the total is a money amount; RefundPlan converts both ways,
    // here for the upper limit and in amountFor() for the answer.
    const qint64 most = RefundPlan::maxUnits(total);
    // Every argument of a wait is named: temporaries there have tripped the
    // compiler's coroutines.
    const QString amountQuestion = amountTitle(total);
    const std::optional<qint64> units = co_await pickNumber(this, amountQuestion, most, 1, most);
    // From here on, leaving any of the questions unanswered ends the refund. Nothing is sent
    // before the last one is confirmed.
    if (!self || !units)
        co_return;
    const qint64 amount = RefundPlan::amountFor(*units, total);
    const auto methodLabel = [](const QString &key) {
        return paymentMethodLabel(l(), key, OfflineStore::instance().menu().get());
    };
    const QStringList methods = activePaymentMethodKeys(OfflineStore::instance().menu().get());
    const QString methodQuestion = toolsL().refundMethod;
    const std::optional<QString> method =
        co_await pickOption<QString>(this, methodLabel, methods, methodQuestion);
    if (!self || !method)
        co_return;
    const QString reasonQuestion = toolsL().refundReason;
    const QString reasonHint = toolsL().refundReasonHint;
    const std::optional<QString> reason = co_await editText(this, reasonQuestion, reasonHint);
    // Only a missing answer stops the refund; an empty text would go on as the reason.
    if (!self || !reason)
        co_return;
    const QString money = formatMoney(amount);
    const ConfirmRequest question =
        refundQuestion(numberOf(row), money, currency(),
                       paymentMethodLabel(l(), *method, OfflineStore::instance().menu().get()));
    const bool confirmed = co_await confirmAction(this, question);
    if (!self || !confirmed)
        co_return;

    // A refund queued lowers the row in the list of the shift shown.
    const std::optional<QString> openShift = OfflineStore::instance().shift().id();
    const std::optional<QString> shift = m_state.shownShift(openShift);
    const bool listShown = shift && !shift->isEmpty();
    // The rows entry names the cached list that a queued refund should lower. It is set only when
    // a shift with a non-empty id is shown, which is what makes using *shift further down valid.
    const RefundSending::Refund sending{
        .attempt = {.orderId = *orderId, .amount = amount, .method = *method, .reason = *reason},
        .number = lenient::integer(row, "number").value_or(0),
        .userId = m_user.id,
        .canQueue = canQueue(),
        .rows = listShown ? std::optional<QString>(QStringLiteral("receipts.") + *shift) : std::nullopt};
    // Copies held by this coroutine, not members: the sending goes on if the screen is destroyed
    // meanwhile. The lambda below captures them by reference, which holds because this coroutine
    // stays suspended until the sending ends.
    const ServiceClient api = m_api;
    const std::shared_ptr<RefundPlan> plan = m_refunds;
    // Nothing can be tapped until the outcome is known: a second refund of
    // the same receipt cannot start meanwhile.
    const RefundSending::Sent sent = co_await runWithBusy(this, [&]() -> QCoro::Task<RefundSending::Sent> {
        co_return co_await RefundSending::send(OfflineStore::instance(), api, plan, sending);
    });
    if (!self)
        co_return;
    // A refund the service accepted reloads the list from it. A queued one is not known to the
    // service yet, so it leaves the switch and takes the lowered rows from the local cache
    // instead. The other outcomes leave the list as it was.
    switch (sent.told) {
    case RefundSending::Told::Refunded:
        toast(refundedText(toolsL().refunded, money, currency()), false);
        co_await load();
        co_return;
    case RefundSending::Told::Refused:
        toast(sent.refusal, true);
        co_return;
    case RefundSending::Told::NeedsConnection:
        toast(toolsL().refundNeedsConnection, true);
        co_return;
    case RefundSending::Told::Queued:
        break;
    }
    if (sending.rows) {
        if (const auto patched = OfflineStore::instance().lists().cached(*sending.rows))
            m_state.showRows(*shift, openShift, *patched);
        refresh();
    }
    toast(refundedText(offlineOpsL().refundOffline, money, currency()), false);
}

void ReceiptsScreen::retranslate()
{
    const ToolsL &t = toolsL();
    appBar()->setTitle(t.receipts);
    m_history->setToolTip(t.otherShifts);
    refreshButton()->setToolTip(t.refresh);
    backButton()->setLabel(l().back);
}

void ReceiptsScreen::refresh()
{
    const ToolsL &t = toolsL();
    // The order of the checks decides the page: a failure comes before any rows, unset rows mean
    // still loading, and an empty list gets a notice of its own.
    if (m_state.failure() != ShiftReceipts::Failure::None) {
        if (m_state.offersRetry())
            showNotice(m_failure, true, kit::icon::cloudOff, palette::error, m_state.failureText(t));
        else
            showNotice(m_message, false, kit::icon::cloudOff, palette::error, m_state.failureText(t));
        return;
    }
    const std::optional<QList<Json>> &rows = m_state.rows();
    if (!rows) {
        showLoading();
        return;
    }
    if (rows->isEmpty()) {
        showNotice(m_message, false, kit::icon::receipt, palette::officeSecondary, m_state.emptyText(t));
        return;
    }
    // A list reloaded for the same shift stays where it was scrolled; a
    // language change only repaints it.
    const std::optional<QString> shown = m_state.shownShift(OfflineStore::instance().shift().id());
    // QList shares its data between copies, so sharing with the model means these rows are already
    // in it. Setting them again would rebuild the list for nothing.
    if (!m_rows->rows().isSharedWith(*rows)) {
        // Read before setRows() changes the content. With rows 68 pixels high, 1360 means twenty
        // rows down; the same shift returns there, while another shift starts from the top.
        const int scrolled = shown == m_listShift ? m_list->verticalScrollBar()->value() : 0;
        m_rows->setRows(*rows, currency());
        if (scrolled > 0) {
            // The layout is forced now because the scroll bar limits a value to its current range,
            // which must first match the new rows. If the list became shorter, the position ends
            // at the new maximum.
            m_list->doItemsLayout();
            m_list->verticalScrollBar()->setValue(scrolled);
        }
        m_listShift = shown;
    } else {
        m_list->viewport()->update();
    }
    showState(m_list);
}

void ReceiptsScreen::showNotice(OfficeLoadError *&panel, bool retry, QChar glyph, QRgb colour,
                                const QString &text)
{
    // The null function stands for no retry. The icon is set on every call because one panel
    // serves several notices, such as a failure and an empty list.
    showPanel(panel, text, retry ? std::function<void()>([this] { load(); }) : nullptr);
    panel->setIcon(glyph, colour);
}

} // namespace velk::till
