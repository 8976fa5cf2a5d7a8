#include "office/ui/stock_levels_screen.h"

#include "core/numbers/format.h"
#include "core/service/api_rejected.h"
#include "i18n/stock_levels_l.h"
#include "i18n/string_table.h"
#include "kit/icons.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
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
#include "office/ui/stock_levels_table_view.h"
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
    return icon::chevronRight;
}

QString movementTitle(const QString &type)
{
    const StockLevelsL &t = stockLevelsL();
    if (type == u"supply")
        return t.supply;
    if (type == u"writeoff")
        return t.writeoff;
    return t.inventoryAdjust;
}

} // namespace

StockLevelsScreen::StockLevelsScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent)
    : StockLevelsScreen(std::move(api), std::move(user), std::move(title),
                        new BarButton(icon::noteAdd, stockLevelsL().newDocument, {.light = true}), parent)
{}

StockLevelsScreen::StockLevelsScreen(ServiceClient api, RosterUser user, QString title, BarButton *document,
                                     QWidget *parent)
    : OfficeLoadPage({.title = std::move(title),
                      .load = [this] { load(); },
                      .refreshName = QStringLiteral("stockLevelsRefresh"),
                      .userId = user.id,
                      .footerActions = {document}},
                     parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_document(document)
{
    setObjectName(QStringLiteral("stockLevelsScreen"));
    // It loads on opening, on retry and after its own changes.
    refreshButton()->hide();
    m_error = new OfficeLoadError(QString(), {}, body());
    m_error->setObjectName(QStringLiteral("stockLevelsError"));
    addState(QStringLiteral("error"), m_error);
    m_empty = wrappedLabel(stockLevelsL().emptyList, 16, 400, palette::officeSecondary, body());
    m_empty->setObjectName(QStringLiteral("stockLevelsEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    addState(QStringLiteral("empty"), m_empty);
    QPointer<StockLevelsScreen> self(this);
    m_table = new StockLevelsTableView([self](int row) {
        // A movement under way ends with a reload: until then the rows rest.
        if (self && !self->m_busy)
            self->openActions(row);
    });
    m_list = new OfficeListBody({m_table},
                                {.onSearch =
                                     [self](const QString &query) {
                                         if (!self)
                                             return;
                                         self->m_query = query;
                                         self->m_list->setNoMatches(!self->m_table->setQuery(query));
                                     },
                                 .wide = true},
                                body());
    m_list->setObjectName(QStringLiteral("stockLevelsList"));
    addState(QStringLiteral("list"), m_list);
    m_document->setObjectName(QStringLiteral("stockLevelsNewDocument"));
    QPointer<StockLevelsScreen> page(this);
    // The document does not wait for a movement's reload: it reads the rows
    // it is given and posts its own lines.
    m_document->setOnTap([page] {
        if (page)
            page->openDocument();
    });
    new ScreenPlaces(this);
    refresh();
}

QCoro::Task<> StockLevelsScreen::load()
{
    if (!m_user.has(QString::fromLatin1(kPermission))) {
        m_errorText = stockLevelsL().noAccess;
        refresh();
        co_return;
    }
    const quint64 generation = ++m_generation;
    m_errorText.reset();
    setBusy(true);
    QPointer<StockLevelsScreen> self(this);
    std::optional<Json> answer;
    try {
        answer = co_await m_api.stock().list(m_user.id);
    } catch (const std::exception &) {
        // The list read reports every failure alike, a refusal included.
    }
    if (!self || generation != m_generation)
        co_return;
    if (answer) {
        QList<StockLevel> levels;
        if (answer->is_array()) {
            levels.reserve(qsizetype(answer->size()));
            for (const Json &item : *answer)
                levels.append(StockLevel::fromJson(item));
        }
        answer.reset();
        m_levels = levels;
        m_loaded = true;
        m_table->setLevels(std::move(levels));
        m_list->setNoMatches(!m_table->setQuery(m_query));
    } else {
        m_errorText = stockLevelsL().offlineError;
    }
    setBusy(false);
}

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
    const StockLevel level = m_levels[row];
    QPointer<StockLevelsScreen> self(this);
    const std::optional<QString> key = co_await showActions(this, level, m_user);
    if (!self || !key)
        co_return;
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
    setup.quantityCaption = type == u"inventory_adjust" ? t.newBalance : t.quantity;
    setup.reasonChip = type == u"writeoff";
    setup.saveLabel = t.save;
    QPointer<StockLevelsScreen> self(this);
    const std::optional<StockMovementForm> form = co_await StockMovementDialog::open(this, setup);
    if (!self || !form)
        co_return;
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

QCoro::Task<bool> StockLevelsScreen::post(StockMovementForm form, QString productId)
{
    QPointer<StockLevelsScreen> self(this);
    setBusy(true);
    std::optional<QString> failure;
    try {
        co_await form.post(m_api, productId, m_user.id);
    } catch (const ApiRejected &refused) {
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
    co_return bool(self);
}

QCoro::Task<> StockLevelsScreen::openDocument()
{
    if (!m_loaded || m_levels.isEmpty())
        co_return;
    QPointer<StockLevelsScreen> self(this);
    const bool changed = co_await StockDocumentScreen::open(this, m_api, m_user, m_levels);
    if (self && changed)
        co_await load();
}

void StockLevelsScreen::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

void StockLevelsScreen::refresh()
{
    if (m_errorText) {
        // No access is final: no retry.
        showFailure(m_error, *m_errorText, m_user.has(QString::fromLatin1(kPermission)));
    } else if (!m_loaded) {
        showLoading();
    } else if (m_levels.isEmpty()) {
        showState(m_empty);
    } else {
        showState(m_list);
    }
    // Once rows were loaded the document stays offered, through later
    // reloads and their failures alike.
    m_document->setVisible(m_loaded && !m_levels.isEmpty() && m_user.has(QString::fromLatin1(kPermission)));
    qCInfo(lcScreen).noquote() << "stock levels:" << showing() << (m_loaded ? int(m_levels.size()) : -1)
                               << "rows,"
                               << (m_table->totalLabel()->isVisible() ? m_table->totalLabel()->text()
                                                                      : QString());
}

} // namespace velk::office
