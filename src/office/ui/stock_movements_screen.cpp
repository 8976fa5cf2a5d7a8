/*
 * Shows the movements of one product over a period, with the opening and closing quantities above
 * them. The constructor builds every state of the page into one stack and queues the first load().
 * A period chip or a retry calls load() again; its answer or failure lands in m_history or
 * m_errorText, and refresh() picks the state to show from those two and m_loading. The rows are
 * made on demand from m_history, so that history and the table's rows have to be replaced
 * together. Tapping a row opens the document behind the movement or, where there is none to open,
 * a dialog with its details.
 */
#include "office/ui/stock_movements_screen.h"

#include "core/menu/menu.h"
#include "core/service/api_rejected.h"
#include "i18n/stock_movements_l.h"
#include "i18n/string_table.h"
#include "kit/content_scroll.h"
#include "kit/navigator.h"
#include "kit/office/office_choice_chips.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_row_places.h"
#include "kit/office/office_spinner.h"
#include "kit/office/office_table_row.h"
#include "kit/office/office_table_rows.h"
#include "kit/office/office_width_box.h"
#include "kit/plain_label.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "office/ui/purchase_order_detail_screen.h"
#include "office/ui/stock_count_detail_screen.h"
#include "office/ui/stock_movement_details.h"
#include "office/ui/transfer_detail_screen.h"
#include "platform/clock.h"
#include "sync/offline_store.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QThreadPool>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace velk::office {

namespace {

// The chip values are the StockPeriod numbers, which select() casts back, so both sides have to
// use the same enum.
QList<OfficeOption> periodOptions()
{
    const StockMovementsL &t = stockMovementsL();
    return {{int(StockPeriod::Today), t.today},
            {int(StockPeriod::Week), t.week},
            {int(StockPeriod::Month), t.month},
            {int(StockPeriod::All), t.allTime}};
}

// The movement at `i` of a history as the panel paints it. A busy item's
// year is hundreds of thousands of movements: each row is made only as it
// comes into sight.
OfficeTableRow historyRow(const StockHistory &history, int i, std::function<void(int)> open)
{
    const StockMovementsL &t = stockMovementsL();
    const StockMovement &m = history.rows[i];
    // The row keeps its index in the history, which openMovement() looks up again when it is
    // tapped.
    OfficeTableRowOptions options{.onTap = [open = std::move(open), i] { open(i); }};
    options.weights = {{0, 700}, {1, 700}};
    // Incoming quantities take the success colour and outgoing ones the error colour; a movement
    // of 0 keeps the default.
    const int sign = m.quantity.sign();
    if (sign != 0)
        options.colors[1] = sign > 0 ? palette::success : palette::error;
    options.sub = m.subtitle();
    options.cellSubs[1] =
        fmt(t.balanceAfter, {{QStringLiteral("q"), figuresInSentence(stockQty(m.balance, history.unit))}});
    // The chevron points where the page goes, the end of the line.
    return officeTableRow({{m.docLabel(), 5, Qt::AlignLeading},
                           {stockSigned(m.quantity, history.unit), 2, Qt::AlignTrailing},
                           {QStringLiteral("›"), 0, Qt::AlignTrailing | Qt::AlignVCenter, 20}},
                          options);
}

} // namespace

// The base class is built before the members, so user.id is read before user is moved into m_user.
// With both ends of a range given, m_period stays empty and m_fixed holds the range; with one end
// or none, the page starts on the month.
StockMovementsScreen::StockMovementsScreen(ServiceClient api, RosterUser user, QString productId,
                                           QString productName, std::optional<QDateTime> from,
                                           std::optional<QDateTime> to, QWidget *parent)
    : OfficeReportScaffold(
          {.title = stockMovementsL().title + QStringLiteral(": ") + productName, .userId = user.id},
          new QWidget, parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_productId(std::move(productId))
{
    setObjectName(QStringLiteral("stockMovementsScreen"));
    // A range is given whole or not at all.
    if (from && to)
        m_fixed = {from, to};
    else
        m_period = StockPeriod::Month;
    const StockMovementsL &t = stockMovementsL();
    auto *body = OfficeReportScaffold::body();
    body->setObjectName(QStringLiteral("stockMovementsBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QPointer<StockMovementsScreen> self(this);
    // A fixed range matches none of the periods, so an invalid value is passed and no chip starts
    // out selected.
    m_chips = new OfficeChoiceChips(periodOptions(), m_period ? QVariant(int(*m_period)) : QVariant(),
                                    [self](const QVariant &value) {
                                        if (self)
                                            self->select(StockPeriod(value.toInt()));
                                    });
    m_chips->setObjectName(QStringLiteral("stockMovementsPeriods"));
    auto *chipsBox = new QWidget(body);
    auto *chipsRow = new QVBoxLayout(chipsBox);
    chipsRow->setContentsMargins(16, 12, 16, 8);
    chipsRow->addWidget(m_chips);
    column->addWidget(officePageWidth(chipsBox));

    m_stack = new QStackedWidget(body);
    m_error = new OfficeLoadError(QString(), {}, m_stack);
    m_spinner = officeLoading(m_stack);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("stockMovementsContent"));
    auto *content = new QVBoxLayout(m_content);
    content->setContentsMargins(16, 8, 16, 16);
    content->setSpacing(12);
    auto *ends = new QHBoxLayout;
    m_opening = plainLabel(QString(), 14, 400, palette::officeSecondary, m_content);
    m_opening->setObjectName(QStringLiteral("stockMovementsOpening"));
    m_closing = plainLabel(QString(), 14, 700, palette::officeText, m_content);
    m_closing->setObjectName(QStringLiteral("stockMovementsClosing"));
    ends->addWidget(m_opening);
    ends->addStretch(1);
    ends->addWidget(m_closing);
    content->addLayout(ends);
    m_empty = wrappedLabel(t.empty, 15, 400, palette::officeSecondary, m_content);
    m_empty->setObjectName(QStringLiteral("stockMovementsEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    content->addWidget(m_empty);
    m_rows = new OfficeTableRows({}, this);
    m_list = new OfficeListPanel(m_rows, nullptr, m_content);
    m_list->setObjectName(QStringLiteral("stockMovementsList"));
    new OfficeRowPlaces(m_list, QStringLiteral("stockMovementsRows"));
    content->addWidget(m_list);
    content->addStretch(1);
    // refresh() casts the content's graphics effect to this type without a check, so the effect
    // must not be replaced by one of another kind.
    auto *dim = new QGraphicsOpacityEffect(m_content);
    dim->setOpacity(1.0);
    m_content->setGraphicsEffect(dim);
    m_scroll = new ContentScroll(officePageWidth(m_content), m_stack);
    for (QWidget *state : {static_cast<QWidget *>(m_error), m_spinner, m_scroll})
        m_stack->addWidget(state);
    column->addWidget(m_stack, 1);
    new ScreenPlaces(this);
    // With neither a history nor an error yet, this puts the spinner up before the queued load
    // starts.
    refresh();
    // The first load once the page is on screen.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->load();
        },
        Qt::QueuedConnection);
}

StockMovementsScreen::~StockMovementsScreen()
{
    dropHistory();
}

void StockMovementsScreen::dropHistory()
{
    // Nothing has been loaded yet, or it was already dropped, so calling this twice does no harm.
    if (!m_history)
        return;
    // A year's movements take tens of milliseconds to free, which the window
    // would wait for on a reload or when the page closes. The rows drawn
    // from them are replaced right after, or go with the page.
    QThreadPool::globalInstance()->start([rows = std::exchange(m_history->rows, {})] {});
    // The rows have been moved out by now, so only the small remainder is freed on this thread.
    m_history.reset();
}

QCoro::Task<> StockMovementsScreen::open(QPointer<QWidget> context, ServiceClient api, RosterUser user,
                                         QString productId, QString productName,
                                         std::optional<QDateTime> from, std::optional<QDateTime> to)
{
    // The context may be gone or outside any navigator; the page is then not created at all.
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator)
        co_return;
    co_await navigator->push(new StockMovementsScreen(std::move(api), std::move(user), std::move(productId),
                                                      std::move(productName), std::move(from),
                                                      std::move(to)));
}

StockRange StockMovementsScreen::range() const
{
    // A period is measured from the current time at every load, so a retry after midnight asks for
    // the new day. The fixed range counts only while no period has been chosen.
    return m_period ? StockRange::of(*m_period, Clock::instance().now()) : m_fixed;
}

void StockMovementsScreen::select(StockPeriod period)
{
    // Setting a period puts the fixed range out of use for good, as nothing here clears m_period
    // again.
    m_period = period;
    m_chips->setSelected(int(period));
    load();
}

QCoro::Task<> StockMovementsScreen::load()
{
    // Each load takes a new number, and only the latest may change the page. If Month is loading
    // as 1 and Week is tapped, Week becomes 2; when Month's answer arrives, 1 no longer equals 2
    // and it is discarded, in whichever order the two finish.
    const quint64 generation = ++m_generation;
    m_loading = true;
    // Clearing the error before refresh() lets a retry show the spinner or, when an earlier
    // history is still held, that history dimmed.
    m_errorText.reset();
    refresh();
    QPointer<StockMovementsScreen> self(this);
    std::optional<StockHistory> answer;
    QString failure;
    try {
        // The answer is read into a local first. Members are changed only after the check below,
        // since the page may be closed or another load begun during the wait.
        StockHistory read = co_await StockHistory::load(m_api, range(), m_productId, m_user.id);
        answer = std::move(read);
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        failure = stockMovementsL().offlineError;
    }
    // The pointer is tested first because m_generation belongs to the page. An outdated load also
    // leaves m_loading alone, as the newer one is still running.
    if (!self || generation != m_generation)
        co_return;
    if (answer) {
        // From here to setRows() there must be no wait: the old row maker reads m_history through
        // the page, and would otherwise be asked for rows of a history that is gone or of a
        // different length.
        dropHistory();
        m_history = std::move(answer);
        // The rows read the history kept here, which stays until they are
        // replaced with the next one's.
        const auto open = [self](int row) {
            if (self)
                self->openMovement(row);
        };
        m_rows->setRows(int(m_history->rows.size()),
                        [this, open](int row) { return historyRow(*m_history, row, open); });
    } else {
        // The earlier history is kept on a failure, but the error takes precedence over it in
        // refresh().
        m_errorText = failure;
    }
    m_loading = false;
    refresh();
}

QCoro::Task<> StockMovementsScreen::openMovement(int row)
{
    // A tap carries just a number, so it is checked against the history held now.
    if (!m_history || row < 0 || row >= m_history->rows.size())
        co_return;
    // A copy, because a reload during the waits below can replace m_history and free the row it
    // came from.
    const StockMovement movement = m_history->rows[row];
    if (movement.opensDocument()) {
        // The history is not read again when the document's page closes.
        using Kind = StockMovement::DocKind;
        // Purchases and transfers have pages of their own; any other movement that opens a
        // document is taken to be a stock count.
        if (movement.kind == Kind::Purchase)
            co_await PurchaseOrderDetailScreen::open(this, m_api, m_user, movement.docId.text());
        else if (movement.kind == Kind::Transfer)
            co_await TransferDetailScreen::open(this, m_api, m_user, movement.docId.text());
        else
            co_await StockCountDetailScreen::open(this, m_api, m_user, movement.docId.text());
        co_return;
    }
    // Named first: a temporary made inside the wait is destroyed twice by GCC 12.
    const auto menu = sync::OfflineStore::instance().menu();
    // Without a menu in the offline store the currency is empty, and the details still open.
    const QString currency = menu ? menu->currency : QString();
    const QString unit = m_history->unit;
    co_await StockMovementDetails::show(this, movement, unit, currency);
}

// Follows the same precedence as refresh(): an error hides a history that is still held. A reload
// over an existing history reports "history", not "loading".
QString StockMovementsScreen::showing() const
{
    if (m_errorText)
        return QStringLiteral("error");
    return m_history ? QStringLiteral("history") : QStringLiteral("loading");
}

void StockMovementsScreen::refresh()
{
    QPointer<StockMovementsScreen> self(this);
    if (m_errorText) {
        // A new panel for a new text: a wrapped message keeps the old height otherwise.
        auto *panel = new OfficeLoadError(*m_errorText, [self] {
            if (self)
                self->load();
        });
        panel->setObjectName(QStringLiteral("stockMovementsError"));
        // The new panel takes the old one's index before that one is removed, so the stack keeps
        // its order and m_error always points to a widget in it.
        m_stack->insertWidget(m_stack->indexOf(m_error), panel);
        m_stack->removeWidget(m_error);
        // Deletion waits for the event loop, so the old panel stays alive if its own retry handler
        // is what led here.
        m_error->deleteLater();
        m_error = panel;
        m_stack->setCurrentWidget(m_error);
    } else if (!m_history) {
        m_stack->setCurrentWidget(m_spinner);
    } else {
        const StockMovementsL &t = stockMovementsL();
        const QString &unit = m_history->unit;
        // The quantities keep their order in a right-to-left sentence.
        m_opening->setText(
            fmt(t.opening, {{QStringLiteral("q"), figuresInSentence(stockQty(m_history->opening, unit))}}));
        m_closing->setText(
            fmt(t.closing, {{QStringLiteral("q"), figuresInSentence(stockQty(m_history->closing, unit))}}));
        // An empty history still shows its opening and closing quantities; just the list gives way
        // to the message.
        m_empty->setVisible(m_history->rows.isEmpty());
        m_list->setVisible(!m_history->rows.isEmpty());
        // During a reload the old rows stay readable at half opacity until the new answer replaces
        // them.
        static_cast<QGraphicsOpacityEffect *>(m_content->graphicsEffect())->setOpacity(m_loading ? 0.5 : 1.0);
        m_stack->setCurrentWidget(m_scroll);
    }
    // A count of -1 means that no history is held, which keeps it apart from a loaded history with
    // 0 rows.
    qCInfo(lcScreen).noquote() << "stock movements:" << showing() << (m_loading ? "loading" : "settled")
                               << (m_history ? int(m_history->rows.size()) : -1) << "rows";
}

} // namespace velk::office
