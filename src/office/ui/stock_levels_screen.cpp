/*
 * Lists the stock items in a table and carries out what is chosen for one of them. A tap leads
 * through openActions() to the action sheet, whose key selects the history page, runProduction()
 * or runMovement(); the last two collect a form in a dialog and hand it to post(), which sends it
 * and reloads. load() is the one place that replaces m_levels, and refresh() passes the fields on
 * to the base table. m_busy holds back taps on rows during a request, while m_generation drops the
 * answer of an overtaken load.
 */
#include "office/ui/stock_levels_screen.h"

#include "core/numbers/format.h"
#include "core/service/api_rejected.h"
#include "i18n/stock_expiry_l.h"
#include "i18n/stock_levels_l.h"
#include "i18n/string_table.h"
#include "kit/icons.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_table_row.h"
#include "kit/office_dialog.h"
#include "kit/office_dialog_body.h"
#include "kit/plain_label.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "kit/velk_toast.h"
#include "office/stock_level_action.h"
#include "office/ui/stock_action_button.h"
#include "office/ui/stock_document_screen.h"
#include "office/ui/stock_movement_dialog.h"
#include "office/ui/stock_movements_screen.h"

#include "sync/offline_store.h"

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velk::office {

namespace {

QChar actionIcon(const QString &key)
{
    if (key == u"supply")
        return icon::add;
    if (key == u"writeoff")
        return icon::remove;
    if (key == u"inventory_adjust")
        return icon::tune;
    if (key == u"production")
        return icon::precisionManufacturing;
    if (key == u"history")
        return icon::history;
    // A key without an icon of its own still gets a usable button.
    return icon::chevronRight;
}

// The columns must match the cells tableRow() builds, in order, flex and alignment: name, balance,
// cost when wide, then value. The figures add up to 14 when wide and 11 when narrow.
QList<OfficeCell> levelsHeader(bool wide)
{
    const StockLevelsL &t = stockLevelsL();
    QList<OfficeCell> header{{t.nameColumn, 5, Qt::AlignLeading}, {t.balanceColumn, 3, Qt::AlignTrailing}};
    if (wide)
        header.append({t.costPerUnit, 3, Qt::AlignTrailing});
    header.append({t.valueColumn, 3, Qt::AlignTrailing});
    return header;
}

// An item can carry two marks, low stock and expiry. Expired and expiring soon exclude each other,
// and an item without an expiry gets neither.
QList<OfficeCellMark> levelMarks(const StockLevel &level)
{
    QList<OfficeCellMark> marks;
    if (level.low())
        marks.append({icon::warningAmber, QString(), palette::warning});
    if (level.expiry) {
        const StockExpiryL &t = stockExpiryL();
        marks.append(level.expired() ? OfficeCellMark{icon::eventBusy, t.badgeExpired, palette::error}
                                     : OfficeCellMark{icon::schedule, t.badgeSoon, palette::warning});
    }
    return marks;
}

QString movementTitle(const QString &type)
{
    const StockLevelsL &t = stockLevelsL();
    if (type == u"supply")
        return t.supply;
    if (type == u"writeoff")
        return t.writeoff;
    // Whatever is not a supply or a write-off is titled as a balance correction.
    return t.inventoryAdjust;
}

} // namespace

// Creates the button ahead of the delegated constructor because the base needs it in footerActions
// before m_document exists; both then hold the same pointer.
StockLevelsScreen::StockLevelsScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent)
    : StockLevelsScreen(std::move(api), std::move(user), std::move(title),
                        new BarButton(icon::noteAdd, stockLevelsL().newDocument, {.light = true}), parent)
{}

StockLevelsScreen::StockLevelsScreen(ServiceClient api, RosterUser user, QString title, BarButton *document,
                                     QWidget *parent)
    : OfficeTablePage(
          {.title = std::move(title),
           .name = QStringLiteral("stockLevels"),
           .logCaption = QStringLiteral("stock levels"),
           .emptyText = stockLevelsL().emptyList,
           .userId = user.id,
           .load = [this] { load(); },
           .footerActions = {document},
           .table = {
               .header = levelsHeader,
               .count = [this] { return int(m_levels.size()); },
               .row = [this](int index, bool wide) { return tableRow(index, wide); },
               .matches = [this](int index, const QString &query) { return m_levels[index].matches(query); },
               .total =
                   [this](const QList<int> &kept) {
                       // The amount keeps its order in a right-to-left sentence.
                       return fmt(stockLevelsL().totalLine,
                                  {{QStringLiteral("sum"),
                                    figuresInSentence(formatMoney(StockLevel::total(m_levels, kept)))}});
                   }}},
          parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_document(document)
{
    m_document->setObjectName(QStringLiteral("stockLevelsNewDocument"));
    QPointer<StockLevelsScreen> page(this);
    // The document does not wait for a movement's reload: it reads the rows
    // it is given and posts its own lines.
    m_document->setOnTap([page] {
        if (page)
            page->openDocument();
    });
    // Nothing is loaded yet, so this passes the table no row count and keeps the document button
    // hidden.
    refresh();
}

OfficeTableRow StockLevelsScreen::tableRow(int i, bool wide) const
{
    // The tap handler has to call the non-const openActions() from this const method. The QPointer
    // covers a tap that arrives after the page is gone.
    QPointer<StockLevelsScreen> self(const_cast<StockLevelsScreen *>(this));
    const StockLevel &level = m_levels[i];
    // The handler keeps the index, not the item, and reads m_busy at the moment of the tap;
    // openActions() checks the index against the current rows.
    OfficeTableRowOptions options{.onTap = [self, i] {
        // A movement under way ends with a reload: until then the rows rest.
        if (self && !self->m_busy)
            self->openActions(i);
    }};
    options.marks = levelMarks(level);
    // Keys of colors and weights are column numbers, and 1 is the balance. Negative is tested
    // first, so an item both negative and low is shown as an error.
    if (level.negative())
        options.colors[1] = palette::error;
    else if (level.low())
        options.colors[1] = palette::warning;
    QList<OfficeCell> cells{{level.name, 5, Qt::AlignLeading}, {level.balanceText(), 3, Qt::AlignTrailing}};
    if (wide) {
        // The extra cost column shifts the value: it is column 3 when wide and column 2 when
        // narrow, which is why the bold weight is set in each branch. Narrow rows put the cost
        // under the balance instead.
        cells.append({level.costText(), 3, Qt::AlignTrailing});
        options.colors[2] = palette::officeSecondary;
        options.weights[3] = 600;
    } else {
        options.cellSubs[1] = level.costText();
        options.weights[2] = 600;
    }
    cells.append({level.valueText(), 3, Qt::AlignTrailing});
    return officeTableRow(cells, options);
}

// Reads all items and swaps them in at once. A failure leaves m_levels and m_loaded alone, so rows
// read earlier survive it.
QCoro::Task<> StockLevelsScreen::load()
{
    if (!m_user.has(QString::fromLatin1(kPermission))) {
        m_errorText = stockLevelsL().noAccess;
        refresh();
        co_return;
    }
    // Reloads can overlap, for instance one after a movement and one after a document. If they
    // hold 2 and 3, the answer for 2 is dropped even when it arrives last.
    const quint64 generation = ++m_generation;
    m_errorText.reset();
    setBusy(true);
    QPointer<StockLevelsScreen> self(this);
    std::optional<QList<StockLevel>> levels;
    try {
        // Tens of thousands of items: read from the answer's bytes on a worker.
        QList<StockLevel> read = co_await StockLevel::load(m_api, m_user.id);
        levels = std::move(read);
    } catch (const std::exception &) {
        // The list read reports every failure alike, a refusal included.
    }
    // An overtaken run must not clear the busy flag, since the newer run is still waiting and
    // clears it itself.
    if (!self || generation != m_generation)
        co_return;
    if (levels) {
        m_levels = std::move(*levels);
        m_loaded = true;
        refillTable();
    } else {
        m_errorText = stockLevelsL().offlineError;
    }
    // This also runs refresh(), which brings the new rows or the error to the screen.
    setBusy(false);
}

// Needs no page, only a widget to open over, so it is static. The result is the key of the button
// pressed, or nothing when the sheet is left another way.
QCoro::Task<std::optional<QString>> StockLevelsScreen::showActions(QWidget *context, StockLevel level,
                                                                   RosterUser user)
{
    const QList<StockLevelAction> actions = StockLevelAction::forItem(level, user);
    const QString inStock =
        fmt(stockLevelsL().inStockNow, {{QStringLiteral("qty"), figuresInSentence(formatQty(level.balance))},
                                        {QStringLiteral("unit"), level.unit}})
            .trimmed();
    const ModalBuilder build = [actions, inStock](QWidget *modal) -> QWidget * {
        auto *content = new QWidget;
        content->setObjectName(QStringLiteral("stockActions"));
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        QLabel *line = wrappedLabel(inStock, 14, 400, palette::officeSecondary, content);
        line->setObjectName(QStringLiteral("stockActionsBalance"));
        column->addWidget(line);
        for (const StockLevelAction &action : actions) {
            auto *button = new StockActionButton(actionIcon(action.key), action.caption, action.hint,
                                                 action.colour, content);
            button->setObjectName(QStringLiteral("stockAction_") + action.key);
            // The key is copied into the handler because the action belongs to a list the button
            // does not own. Popping with it closes the sheet and becomes the result awaited below.
            QObject::connect(button, &QAbstractButton::clicked, button, [button, key = action.key] {
                if (Navigator *navigator = Navigator::of(button))
                    navigator->popFromWith(button, key);
            });
            column->addWidget(button);
        }
        new ScreenPlaces(content);
        return new OfficeDialogBody(content, nullptr, modal);
    };
    // Named, not a braced temporary: GCC 12 mishandles those inside co_await.
    OfficeDialogOptions options;
    options.maxWidth = kSheetWidth;
    const std::optional<QString> key =
        co_await showOfficeDialog<QString>(context, build, level.name, options);
    co_return key;
}

QCoro::Task<> StockLevelsScreen::openActions(int row)
{
    if (row < 0 || row >= m_levels.size())
        co_return;
    // A copy, since a reload during the sheet or a dialog replaces m_levels and the row number may
    // then mean another item.
    const StockLevel level = m_levels[row];
    QPointer<StockLevelsScreen> self(this);
    const std::optional<QString> key = co_await showActions(this, level, m_user);
    if (!self || !key)
        co_return;
    // The keys other than history and production are passed on as the movement type, so a new key
    // in the sheet reaches runMovement() unless it gets a branch here.
    if (*key == u"history")
        co_await StockMovementsScreen::open(this, m_api, m_user, level.id, level.name, std::nullopt,
                                            std::nullopt);
    else if (*key == u"production")
        co_await runProduction(level);
    else
        co_await runMovement(level, *key);
}

QCoro::Task<> StockLevelsScreen::runMovement(StockLevel level, QString type)
{
    const StockLevelsL &t = stockLevelsL();
    StockMovementDialog::Setup setup;
    setup.title = movementTitle(type);
    setup.form.type = type;
    // For a correction the user enters the balance as it should be, not the difference: with 10 in
    // stock and 8 counted, the figure is 8.
    setup.quantityCaption = type == u"inventory_adjust" ? t.newBalance : t.quantity;
    setup.reasonChip = type == u"writeoff";
    setup.saveLabel = t.save;
    QPointer<StockLevelsScreen> self(this);
    const std::optional<StockMovementForm> form = co_await StockMovementDialog::open(this, setup);
    if (!self || !form)
        co_return;
    // The sync is asked for only after the service took the movement. No member is used after this
    // await, so the page needs no further test.
    if (co_await post(*form, level.id))
        OfflineStore::instance().syncNow();
}

QCoro::Task<> StockLevelsScreen::runProduction(StockLevel level)
{
    const StockLevelsL &t = stockLevelsL();
    StockMovementDialog::Setup setup;
    setup.title = t.production;
    setup.form.type = QStringLiteral("production");
    setup.quantityCaption = t.quantity;
    setup.withNote = false;
    setup.saveLabel = t.save;
    QPointer<StockLevelsScreen> self(this);
    const std::optional<StockMovementForm> form = co_await StockMovementDialog::open(this, setup);
    if (!self || !form)
        co_return;
    // Production changes no menu data the till reads: no sync follows.
    co_await post(*form, level.id);
}

// True means the service took the movement and the page still exists. It does not promise fresh
// rows: a failed reload is reported by load() through m_errorText and still gives true.
QCoro::Task<bool> StockLevelsScreen::post(StockMovementForm form, QString productId)
{
    QPointer<StockLevelsScreen> self(this);
    // Set before the request so that a second tap cannot open another movement; on success it
    // stays set until load() finishes.
    setBusy(true);
    std::optional<QString> failure;
    try {
        co_await form.post(m_api, productId, m_user.id);
    } catch (const ApiRejected &refused) {
        // A refusal is shown in the service's own words, other failures as the offline text.
        failure = refused.text();
    } catch (const std::exception &) {
        failure = stockLevelsL().offlineError;
    }
    if (!self)
        co_return false;
    if (failure) {
        // The figures are gone with the dialog; the rows are as they were.
        setBusy(false);
        showVelkToast(this, *failure, ToastKind::Error);
        co_return false;
    }
    co_await load();
    // The page may have been closed during the reload, so the pointer is tested once more.
    co_return bool(self);
}

QCoro::Task<> StockLevelsScreen::openDocument()
{
    if (!m_loaded || m_levels.isEmpty())
        co_return;
    QPointer<StockLevelsScreen> self(this);
    // The document takes the list by value and keeps its own rows, whatever a reload does here
    // meanwhile. It answers true once a line was taken, even if a later one was refused, and then
    // the balances must be read again.
    const bool changed = co_await StockDocumentScreen::open(this, m_api, m_user, m_levels);
    if (self && changed)
        co_await load();
}

// Every change of the flag goes through refresh(), so callers set their other fields first and
// need no separate call.
void StockLevelsScreen::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

void StockLevelsScreen::refresh()
{
    // A row count of 0 and no count differ: 0 is a loaded list without items, none means that no
    // load has succeeded yet.
    const bool allowed = m_user.has(QString::fromLatin1(kPermission));
    // No access is final: no retry.
    showTable({.error = m_errorText,
               .retry = allowed,
               .rows = m_loaded ? std::optional<int>(int(m_levels.size())) : std::nullopt});
    // Once rows were loaded the document stays offered, through later
    // reloads and their failures alike.
    m_document->setVisible(m_loaded && !m_levels.isEmpty() && allowed);
}

} // namespace velk::office
