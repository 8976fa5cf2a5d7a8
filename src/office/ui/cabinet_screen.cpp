/*
 * Builds the office home page and keeps it in step with the store. Signals from the store, its
 * cash shift, its messages and the page's own state all end in repaint(), which reads the facts
 * afresh, builds the tile groups and filters them by the search. A tapped tile goes through run(),
 * which pushes a page or calls one of two sets of seams; either set can be absent, and the tap
 * then does nothing. The acting user lives in m_state and changes through takeOver(), reached from
 * lock() or from showEvent(). Coroutines hold a QPointer to the page and test it after a wait.
 */
#include "office/ui/cabinet_screen.h"

#include "core/signed_in_user.h"
#include "i18n/cabinet_l.h"
#include "i18n/l.h"
#include "kit/confirm_action.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/language_switcher.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/bar_colours.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/office_refresh_action.h"
#include "kit/office/office_search_field.h"
#include "kit/offline_badge.h"
#include "kit/retranslate.h"
#include "kit/screen_log.h"
#include "kit/screen_places.h"
#include "kit/shift_status_chip.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "office/cabinet_catalogue.h"
#include "office/cabinet_state.h"
#include "office/ui/accountant_export_screen.h"
#include "office/ui/aggregators_screen.h"
#include "office/ui/ai_assistant_screen.h"
#include "office/ui/assortment_screen.h"
#include "office/ui/attendance_screen.h"
#include "office/ui/audit_log_screen.h"
#include "office/ui/cash_flow_screen.h"
#include "office/ui/column_grid.h"
#include "office/ui/customers_screen.h"
#include "office/ui/dashboard_screen.h"
#include "office/ui/expenses_screen.h"
#include "office/ui/forecast_screen.h"
#include "office/ui/help_screen.h"
#include "office/ui/inventory_screen.h"
#include "office/ui/locations_screen.h"
#include "office/ui/menu_categories_screen.h"
#include "office/ui/menu_discounts_screen.h"
#include "office/ui/menu_ingredients_screen.h"
#include "office/ui/menu_modifiers_screen.h"
#include "office/ui/menu_price_lists_screen.h"
#include "office/ui/menu_products_screen.h"
#include "office/ui/menu_promotions_screen.h"
#include "office/ui/menu_quick_menus_screen.h"
#include "office/ui/menu_size_scales_screen.h"
#include "office/ui/messages_envelope_button.h"
#include "office/ui/messages_screen.h"
#include "office/ui/notifications_screen.h"
#include "office/ui/office_home_seams.h"
#include "office/ui/payment_methods_screen.h"
#include "office/ui/payroll_screen.h"
#include "office/ui/personal_page_screen.h"
#include "office/ui/positions_screen.h"
#include "office/ui/purchase_orders_screen.h"
#include "office/ui/reports_screen.h"
#include "office/ui/reviews_screen.h"
#include "office/ui/sales_forecast_screen.h"
#include "office/ui/schedule_screen.h"
#include "office/ui/settings_screen.h"
#include "office/ui/staff_messages_screen.h"
#include "office/ui/staff_screen.h"
#include "office/ui/stock_expiry_screen.h"
#include "office/ui/stock_levels_screen.h"
#include "office/ui/suppliers_screen.h"
#include "office/ui/till_tool_seams.h"
#include "office/ui/transfers_screen.h"
#include "sync/cash_shift.h"
#include "sync/offline_store.h"
#include "sync/offline_store_status.h"
#include "sync/till_messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <stdexcept>

namespace velk::office {

namespace {

// Below this width the bar's actions stand closer and the envelope takes no
// room while nothing is unread.
constexpr int kNarrow = 600;

// Both arguments are taken by value, so the coroutine's frame owns them while it waits. Without
// till tools it throws instead of returning an empty value, because tapOrders reads an empty time
// as "not clocked in".
QCoro::Task<std::optional<QDateTime>> askPersonalSince(ServiceClient api, RosterUser user)
{
    TillToolSeams *seams = tillToolSeams();
    if (!seams)
        throw std::runtime_error("no till tools");
    co_return co_await seams->personalOpenSince(std::move(api), std::move(user));
}

// The page must come in without a parent, as run() creates it. If no navigator is found from the
// context, nobody would own the page, so it is deleted here; the caller must not touch the pointer
// afterwards.
void pushPage(QWidget *context, QWidget *page)
{
    if (Navigator *navigator = Navigator::of(context))
        navigator->push(page);
    else
        delete page;
}

} // namespace

CabinetScreen::CabinetScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : OfficePage(parent)
    , m_api(std::move(api))
{
    setObjectName(QStringLiteral("officeHome"));
    applyTheme(this, officeLightTheme(themeOf(this)));
    // The filter goes by the start of the name: "cabinetLock" passes, while "officeHome", the page
    // itself, does not. A new control on this page needs one of the two prefixes to be let
    // through.
    m_places = new ScreenPlaces(this, QStringLiteral("office home"), [](const QString &name) {
        return name.startsWith(u"tile") || name.startsWith(u"cabinet");
    });
    // The callback captures its own copy of the client, not the page. It is a plain lambda that
    // passes copies on to the coroutine, so a question still waiting for its answer reads nothing
    // from the lambda or from this page.
    m_state = new CabinetState(
        std::move(user), [api = m_api](RosterUser who) { return askPersonalSince(api, std::move(who)); },
        this);

    OfflineStore &store = OfflineStore::instance();
    const StoreStatus &status = OfflineStoreStatus::of(store);
    // The bar's actions in one row of our own, so that they can stand closer
    // on a narrow window.
    auto *actions = new QWidget;
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 8, 0);
    row->addWidget(new ShiftStatusChip(status, true));
    row->addWidget(new OfflineBadge(status, true));
    row->addWidget(new LanguageSwitcher);
    // A lasting slot for the envelope. placeEnvelope deletes and rebuilds the button, and inside
    // this slot the new one lands between the language switcher and the refresh instead of at the
    // end of the row.
    m_envelopePlace = new QWidget(actions);
    auto *envelopeRow = new QHBoxLayout(m_envelopePlace);
    envelopeRow->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_envelopePlace);
    // The task that refresh() returns is dropped. A QCoro task starts at once and runs on without
    // its handle, so the sync is not cut short.
    m_refresh = new OfficeRefreshAction([this] { refresh(); }, cabinetL().refresh, actions);
    m_refresh->button()->setObjectName(QStringLiteral("cabinetRefresh"));
    row->addWidget(m_refresh);
    const BarColours colours = barColours(true);
    auto *support = new OfficeIconButton(QChar(0xe8fd), 24, colours.lock, 20, actions);
    support->setObjectName(QStringLiteral("cabinetSupport"));
    // The seams are looked up at the click, not when the page is built, so they may be installed
    // later than the page.
    connect(support, &QAbstractButton::clicked, this, [this] {
        if (OfficeHomeSeams *seams = officeHomeSeams())
            seams->showSupport(this);
    });
    row->addWidget(support);
    auto *lockButton = new OfficeIconButton(kit::icon::lockOutline, 24, colours.lock, 20, actions);
    lockButton->setObjectName(QStringLiteral("cabinetLock"));
    connect(lockButton, &QAbstractButton::clicked, this, [this] { lock(); });
    row->addWidget(lockButton);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(officeAppBar(QString(), {.actions = {actions}, .light = true}));

    auto *searchPlace = new QWidget(this);
    auto *searchRow = new QVBoxLayout(searchPlace);
    searchRow->setContentsMargins(16, 12, 16, 4);
    // m_query is written nowhere else. takeOver clears the editor and leaves the query alone, so
    // it depends on this callback to lift the filter.
    m_search = new OfficeSearchField(
        [this](const QString &text) {
            m_query = text;
            repaint();
        },
        std::nullopt, false, searchPlace);
    m_search->setObjectName(QStringLiteral("cabinetSearch"));
    searchRow->addWidget(m_search);
    column->addWidget(searchPlace);

    // Starts without groups; the repaint at the end of the constructor fills it.
    m_grid = new TileColumnGrid({}, true, std::nullopt, this);
    // The grid's cells move without this page being painted.
    m_places->watch(m_grid->scrollArea()->viewport());
    column->addWidget(m_grid, 1);
    // Shares the stretch of 1 with the grid. repaint shows exactly one of the two, so the message
    // takes the room the tiles leave and the footer stays at the bottom.
    m_nothing = new QLabel(this);
    m_nothing->setObjectName(QStringLiteral("cabinetNothingFound"));
    m_nothing->setTextFormat(Qt::PlainText);
    m_nothing->setAlignment(Qt::AlignCenter);
    kit::setFont(m_nothing, 16, 400);
    QPalette grey = m_nothing->palette();
    grey.setColor(QPalette::WindowText, rgba(palette::officeSecondary));
    m_nothing->setPalette(grey);
    m_nothing->hide();
    column->addWidget(m_nothing, 1);

    m_orders =
        new BarButton(QChar(0xe896), cabinetL().orders, {.onTap = [this] { tapOrders(); }, .light = true});
    m_orders->setObjectName(QStringLiteral("cabinetOrders"));
    // Built without a tap handler, since whether the user may exit depends on a permission;
    // repaint sets or clears the handler.
    m_exit = new BarButton(QChar(0xe879), cabinetL().exit, {.light = true});
    m_exit->setObjectName(QStringLiteral("cabinetExit"));
    // The home is the bottom of the stack: its back leads nowhere.
    column->addWidget(officeFooterBar([] {}, {.leading = {m_orders}, .trailing = {m_exit}, .light = true}));
    // The guard answers false whatever the result, so a pop that does not come from the footer's
    // back button is refused as well.
    Navigator::setPopGuard(this, [](const RouteResult &) { return false; });

    // Four sources, one slot: repaint takes no arguments and rebuilds from current values, so it
    // does not matter which signal comes first or whether several follow one another. Passing this
    // as the receiver ends the connections with the page.
    connect(&store, &OfflineStore::changed, this, &CabinetScreen::repaint);
    connect(&store.shift(), &CashShift::changed, this, &CabinetScreen::repaint);
    connect(&store.messages(), &TillMessages::changed, this, &CabinetScreen::repaint);
    connect(m_state, &CabinetState::changed, this, &CabinetScreen::repaint);
    // The fixed labels are set one by one, while the tiles get their wording when the groups are
    // built, hence the repaint at the end.
    bindTexts(this, [this, support, lockButton] {
        m_refresh->setToolTipText(cabinetL().refresh);
        support->setToolTip(cabinetL().support);
        lockButton->setToolTip(l().lock);
        m_orders->setLabel(cabinetL().orders);
        m_exit->setLabel(cabinetL().exit);
        m_nothing->setText(l().nothingFound);
        repaint();
    });
    // The page has not been laid out yet, so this width is provisional. resizeEvent calls
    // placeEnvelope again and swaps the button if the real width falls on the other side of
    // kNarrow.
    placeEnvelope();
    repaint();
    // Asked for after the signals are connected, so that a change in the state which follows from
    // the answer reaches repaint.
    m_state->loadPersonalStatus();
    store.messages().setUser(m_state->user().id);
    // Gives the first showEvent something to compare with. Left empty, it would differ from any
    // signed-in id, and a home built for another user than the one signed in would be taken over
    // as soon as it appeared.
    m_signedInWhenCovered = signedInUserId();
}

CabinetScreen::~CabinetScreen() = default;

// Reads through to m_state, whose user takeOver replaces. Code that needs the same user across a
// wait takes a copy, as tapOrders does.
const RosterUser &CabinetScreen::user() const
{
    return m_state->user();
}

// When a search finds nothing, repaint hides the grid but leaves the previous groups in it, so a
// hidden grid has to count as empty here. isVisibleTo asks whether the grid would show if the page
// did, so the answer also holds while the page is covered.
QList<TileGroup> CabinetScreen::groups() const
{
    return m_grid->isVisibleTo(this) ? m_grid->groups() : QList<TileGroup>();
}

// A new snapshot at each call, nothing cached. repaint and tapOrders both use it, so the orders
// button is shown and tapped by the same rule.
CabinetFacts CabinetScreen::facts() const
{
    return CabinetFacts::read(OfflineStore::instance(), m_state->user(), m_state->personalSince());
}

// Hides QWidget::repaint: inside this class the name means rebuilding the content from the facts,
// not redrawing pixels. It may run at any time after the constructor has made the widgets it
// touches.
void CabinetScreen::repaint()
{
    const CabinetFacts now = facts();
    QPointer<CabinetScreen> self(this);
    // The grid keeps these callbacks inside its tiles, so they hold a guarded pointer and do
    // nothing once the page is gone.
    const QList<TileGroup> all = cabinetGroups(now, [self](CabinetAction action, const QString &label) {
        if (self)
            self->run(action, label);
    });
    // As many columns as the user has groups, whatever the search keeps: the
    // grid does not change its columns while someone types.
    m_grid->setColumnLimit(int(all.size()));
    // The search works on the full list, after the column limit is set. With five groups of which
    // the query keeps two, the limit stays at five.
    const QList<TileGroup> shown = searchCabinetGroups(all, m_query);
    // An empty result is not handed to the grid. It keeps its last groups and is only hidden,
    // which groups() has to allow for.
    if (!shown.isEmpty())
        m_grid->setGroups(shown);
    m_grid->setVisible(!shown.isEmpty());
    m_nothing->setVisible(shown.isEmpty());

    // Hiding the button is not the last word: tapOrders works out the destination again, as the
    // facts may have changed since this repaint.
    m_orders->setVisible(ordersDestination(now) != OrdersDestination::None);
    // No exception for the owner: the permission must be listed.
    if (now.user.has(QStringLiteral("device.exit")))
        m_exit->setOnTap([this] { confirmClose(); });
    else
        m_exit->setOnTap({});
    m_places->schedule();
    logGroups();
}

// Keeps the present button unless the user or the narrow mode differs from what it was built with;
// both are noted on it as properties. Going from 900 to 700 wide changes nothing, from 700 to 599
// rebuilds it, and 600 itself still counts as wide.
void CabinetScreen::placeEnvelope()
{
    const bool hideWhenNone = width() < kNarrow;
    if (m_envelope && m_envelope->property("forUser").toString() == m_state->user().id &&
        m_envelope->property("hideWhenNone").toBool() == hideWhenNone)
        return;
    // Null on the first call, which delete accepts. Deleting a widget also takes it out of its
    // layout, so the slot never holds two envelopes.
    delete m_envelope;
    m_envelope = new MessagesEnvelopeButton(m_api, m_state->user(), true, hideWhenNone, m_envelopePlace);
    m_envelope->setProperty("forUser", m_state->user().id);
    m_envelope->setProperty("hideWhenNone", hideWhenNone);
    m_envelopePlace->layout()->addWidget(m_envelope);
}

void CabinetScreen::resizeEvent(QResizeEvent *event)
{
    OfficePage::resizeEvent(event);
    placeEnvelope();
    // The row of actions is not kept as a member; it is reached as the layout of the slot's
    // parent. The slot must therefore stay a direct child of the actions widget.
    if (QLayout *row = m_envelopePlace->parentWidget()->layout())
        row->setSpacing(width() < kNarrow ? 0 : 6);
    m_places->schedule();
}

// repaint runs at each change in the store, so a line is written only when the joined titles
// differ from the last ones logged. While the page is hidden it returns before noting anything,
// and showEvent calls it again, so a change made under another page is logged once the home is
// back.
void CabinetScreen::logGroups()
{
    if (!isVisible())
        return;
    // The groups' titles: the first is the name of who signed in.
    QStringList titles;
    for (const TileGroup &group : groups())
        titles.append(group.title);
    const QString shown = titles.join(QStringLiteral(" | "));
    if (shown == m_loggedGroups)
        return;
    m_loggedGroups = shown;
    qCInfo(lcScreen).noquote() << "office groups:" << shown;
}

// The label is the tile's own wording, passed on to the pages that take one. The switch has no
// default, so a compiler that checks enum switches can point out an action added without a case.
void CabinetScreen::run(CabinetAction action, const QString &label)
{
    // Copied once, so whatever the action opens starts with the user who tapped, even if someone
    // else takes over the home later.
    const RosterUser user = m_state->user();
    OfficeHomeSeams *home = officeHomeSeams();
    TillToolSeams *till = tillToolSeams();
    QPointer<CabinetScreen> self(this);
    switch (action) {
    case CabinetAction::PersonalShift:
        if (till)
            till->personalShift(
                this, m_api,
                [self] {
                    // The callback may come long after the tap, when the page could be gone.
                    // Loading the status again is what brings the new personal shift into the
                    // state and so to the tiles.
                    if (self)
                        self->m_state->loadPersonalStatus();
                },
                user);
        return;
    case CabinetAction::Messages:
        pushPage(this, new MessagesScreen(m_api, user, true));
        return;
    case CabinetAction::PersonalPage:
        pushPage(this, new PersonalPageScreen(m_api, user));
        return;
    case CabinetAction::Customers:
        pushPage(this, new CustomersScreen(m_api, user));
        return;
    case CabinetAction::Settings:
        pushPage(this, new SettingsScreen(m_api, user, label));
        return;
    case CabinetAction::Locations:
        pushPage(this, new LocationsScreen(m_api, user, label));
        return;
    case CabinetAction::Reports:
        pushPage(this, new ReportsScreen(m_api, user, 0));
        return;
    case CabinetAction::PurchaseOrders:
        pushPage(this, new PurchaseOrdersScreen(m_api, user, label));
        return;
    case CabinetAction::Suppliers:
        pushPage(this, new SuppliersScreen(m_api, user, label));
        return;
    case CabinetAction::Transfers:
        pushPage(this, new TransfersScreen(m_api, user, label));
        return;
    case CabinetAction::StockCounts:
        pushPage(this, new InventoryScreen(m_api, user, label));
        return;
    case CabinetAction::StockLevels:
        pushPage(this, new StockLevelsScreen(m_api, user, label));
        return;
    case CabinetAction::StockExpiry:
        pushPage(this, new StockExpiryScreen(m_api, user, label));
        return;
    case CabinetAction::Discounts:
        pushPage(this, new MenuDiscountsScreen(m_api, user, label));
        return;
    case CabinetAction::Dishes:
        // Dishes and goods are one screen told apart by this string; semi-finished items and
        // ingredients likewise share a screen and differ by a flag.
        pushPage(this, new MenuProductsScreen(m_api, user, QStringLiteral("dish"), label));
        return;
    case CabinetAction::Goods:
        pushPage(this, new MenuProductsScreen(m_api, user, QStringLiteral("goods"), label));
        return;
    case CabinetAction::SemiFinished:
        pushPage(this, new MenuIngredientsScreen(m_api, user, true, label));
        return;
    case CabinetAction::Ingredients:
        pushPage(this, new MenuIngredientsScreen(m_api, user, false, label));
        return;
    case CabinetAction::Modifiers:
        pushPage(this, new MenuModifiersScreen(m_api, user, label));
        return;
    case CabinetAction::Categories:
        pushPage(this, new MenuCategoriesScreen(m_api, user));
        return;
    case CabinetAction::QuickMenus:
        pushPage(this, new MenuQuickMenusScreen(m_api, user));
        return;
    case CabinetAction::Assortment:
        pushPage(this, new AssortmentScreen(m_api, user));
        return;
    case CabinetAction::SizeScales:
        pushPage(this, new MenuSizeScalesScreen(m_api, user));
        return;
    case CabinetAction::PriceLists:
        pushPage(this, new MenuPriceListsScreen(m_api, user, label));
        return;
    case CabinetAction::Promotions:
        pushPage(this, new MenuPromotionsScreen(m_api, user, label));
        return;
    case CabinetAction::Dashboard:
        pushPage(this, new DashboardScreen(m_api, user));
        return;
    case CabinetAction::CashFlow:
        pushPage(this, new CashFlowScreen(m_api, user));
        return;
    case CabinetAction::SalesForecast:
        pushPage(this, new SalesForecastScreen(m_api, user));
        return;
    case CabinetAction::PurchaseForecast:
        pushPage(this, new ForecastScreen(m_api, user, label));
        return;
    case CabinetAction::AccountantExport:
        pushPage(this, new AccountantExportScreen(m_api, user));
        return;
    case CabinetAction::AuditLog:
        pushPage(this, new AuditLogScreen(m_api, user));
        return;
    case CabinetAction::Reviews:
        pushPage(this, new ReviewsScreen(m_api, user));
        return;
    case CabinetAction::StaffMessages:
        pushPage(this, new StaffMessagesScreen(m_api, user));
        return;
    case CabinetAction::Notifications:
        pushPage(this, new NotificationsScreen(m_api, user));
        return;
    case CabinetAction::HelpCentre:
        pushPage(this, new HelpScreen(label));
        return;
    case CabinetAction::AiAssistant:
        pushPage(this, new AiAssistantScreen(m_api, user));
        return;
    case CabinetAction::Aggregators:
        pushPage(this, new AggregatorsScreen(m_api, user));
        return;
    case CabinetAction::PaymentMethods:
        pushPage(this, new PaymentMethodsScreen(m_api, user));
        return;
    case CabinetAction::Staff:
        pushPage(this, new StaffScreen(m_api, user, label));
        return;
    case CabinetAction::Positions:
        pushPage(this, new PositionsScreen(m_api, user, label));
        return;
    case CabinetAction::Schedule:
        pushPage(this, new ScheduleScreen(m_api, user));
        return;
    case CabinetAction::Payroll:
        pushPage(this, new PayrollScreen(m_api, user));
        return;
    case CabinetAction::Attendance:
        pushPage(this, new AttendanceScreen(m_api, user));
        return;
    case CabinetAction::Expenses:
        pushPage(this, new ExpensesScreen(m_api, user, label));
        return;
    case CabinetAction::PrinterSettings:
        if (home)
            home->openPrinterSettings(this);
        return;
    case CabinetAction::CustomerDisplaySettings:
        if (home)
            home->openCustomerDisplaySettings(this);
        return;
    case CabinetAction::Deliveries:
        if (home)
            home->openOrders(this, m_api.locationId, user, 1);
        return;
    case CabinetAction::Reservations:
        if (home)
            home->openReservations(this, m_api.locationId, user);
        return;
    case CabinetAction::Waitlist:
        if (home)
            home->openWaitlist(this, m_api.locationId);
        return;
    case CabinetAction::StopList:
        if (home)
            home->openStopList(this, m_api.locationId, user);
        return;
    case CabinetAction::Labels:
        if (home)
            home->openLabels(this, m_api.locationId, user);
        return;
    case CabinetAction::KitchenStations:
        if (home)
            home->openKitchenStations(this, m_api.locationId, user);
        return;
    case CabinetAction::KitchenDisplay:
        if (home)
            home->openKitchenDisplay(this, m_api.locationId);
        return;
    case CabinetAction::Pickup:
        if (home)
            home->openPickup(this, m_api.locationId, user);
        return;
    case CabinetAction::PickupBoardSettings:
        if (home)
            home->openPickupBoardSettings(this, m_api.locationId, user);
        return;
    case CabinetAction::MenuStations:
        if (home)
            home->openMenuStations(this, m_api.locationId, user, label);
        return;
    case CabinetAction::KitchenPlan:
        if (home)
            home->openKitchenPlan(this, m_api.locationId, user);
        return;
    case CabinetAction::FloorEditor:
        if (home)
            home->openFloorEditor(this, m_api.locationId, user);
        return;
    case CabinetAction::LoginCover:
        if (home)
            home->openLoginCover(this, m_api.locationId, user);
        return;
    case CabinetAction::AppUpdate:
        if (home)
            home->openAppUpdate(this);
        return;
    case CabinetAction::ReceiptSettings:
        if (home)
            home->openReceiptSettings(this, m_api.locationId, user);
        return;
    case CabinetAction::ReceiptCashier:
        if (home)
            home->chooseReceiptCashier(this, m_api.locationId, user);
        return;
    case CabinetAction::Returns:
        if (home)
            home->openReturns(this, m_api.locationId, user);
        return;
    case CabinetAction::CashIn:
    case CabinetAction::CashOut:
        // One call serves both directions: the flag is true for CashIn and false for CashOut.
        if (till)
            till->cashOp(this, action == CabinetAction::CashIn, user);
        return;
    case CabinetAction::XReport:
        if (till)
            till->xReport(this, m_api, user);
        return;
    case CabinetAction::OpenShift:
        // Not awaited, since nothing here follows the opening. tapOrders awaits the same call
        // because it carries on afterwards.
        if (till)
            till->openShift(this, user);
        return;
    case CabinetAction::CloseShift:
        if (till)
            till->closeShift(this, m_api, user);
        return;
    case CabinetAction::OpenDrawer:
        if (till)
            till->openDrawer(this, user);
        return;
    case CabinetAction::Receipts:
        if (till)
            till->openReceipts(this, m_api, user);
        return;
    case CabinetAction::WaiterDebts:
        if (till)
            till->openWaiterDebts(this, m_api, user);
        return;
    }
}

// Works through conditions in order and stops at the first one not met. With the cash shift closed
// and the user not clocked in, one tap opens the shift and then the personal shift dialog; a later
// tap, with both in place, opens the till or the tables.
QCoro::Task<> CabinetScreen::tapOrders()
{
    QPointer<CabinetScreen> self(this);
    const OrdersDestination destination = ordersDestination(facts());
    if (destination == OrdersDestination::None)
        co_return;
    // A copy, because the coroutine may be suspended below while takeOver puts another user into
    // m_state.
    const RosterUser user = m_state->user();
    TillToolSeams *till = tillToolSeams();
    // No id means no cash shift is open.
    if (!OfflineStore::instance().shift().id()) {
        // No exception for the owner: opening a shift needs the permission.
        if (!user.has(QStringLiteral("shift.manage"))) {
            showVelkToast(this, l().shiftNotOpenAskManager, ToastKind::Error);
            co_return;
        }
        if (!till)
            co_return;
        co_await till->openShift(this, user);
        // The page is tested first, as it may have been closed during the wait. Success is then
        // read from the store's shift and not from the call, so a cancelled opening ends here too.
        if (!self || !OfflineStore::instance().shift().id())
            co_return; // cancelled or refused, said by the action
    }
    if (!m_state->personalSince()) {
        // Clocked in, the user taps again.
        if (till)
            till->personalShift(
                this, m_api,
                [self] {
                    if (self)
                        self->m_state->loadPersonalStatus();
                },
                user);
        co_return;
    }
    OfficeHomeSeams *home = officeHomeSeams();
    if (!home)
        co_return;
    // None has already returned above, so whatever is not the till leads to the tables.
    if (destination == OrdersDestination::Till)
        home->openTill(this, m_api.locationId, user);
    else
        home->openTables(this, m_api.locationId, user);
}

// Who may exit is settled in repaint, which hands this tap only to users with device.exit listed.
QCoro::Task<> CabinetScreen::confirmClose()
{
    QPointer<CabinetScreen> self(this);
    const CabinetL &c = cabinetL();
    // A named local lives in the coroutine's frame, so the question and its texts last until the
    // answer comes, however confirmAction takes its argument.
    const ConfirmRequest question{.title = c.exitTitle,
                                  .message = c.exitMessage,
                                  .confirmLabel = c.exitConfirm,
                                  .cancelLabel = c.stay,
                                  .light = true};
    const bool confirmed = co_await confirmAction(this, question);
    if (!self || !confirmed)
        co_return;
    if (OfficeHomeSeams *home = officeHomeSeams())
        home->exitProgram();
}

// The acting user stays in place until someone else has signed in: an empty answer, or a page gone
// meanwhile, changes nothing.
QCoro::Task<> CabinetScreen::lock()
{
    QPointer<CabinetScreen> self(this);
    OfficeHomeSeams *home = officeHomeSeams();
    if (!home)
        co_return;
    const std::optional<RosterUser> who = co_await home->signInAgain(this, m_api.locationId);
    if (!self || !who)
        co_return;
    // Both the program's signed-in user and the home's own user are set to the same person, so the
    // next showEvent finds no one left to take over.
    setSignedInUser(*who);
    takeOver(*who);
}

void CabinetScreen::takeOver(const RosterUser &user)
{
    // The search typed by whoever was here before is not theirs, and would
    // hide tiles the new user has: "Ничего не найдено" before a key is hit.
    m_search->editor()->clear();
    // No repaint is called here; the tiles follow through the signals connected in the
    // constructor.
    m_state->setUser(user);
    OfflineStore::instance().messages().setUser(user.id);
    // Has to come after setUser. placeEnvelope compares the button's user with the one in m_state,
    // and called earlier it would find them equal and keep the previous user's envelope.
    placeEnvelope();
}

void CabinetScreen::showEvent(QShowEvent *event)
{
    OfficePage::showEvent(event);
    // Someone else signed in at a lock above the home (the till's) while it
    // was covered: the home revealed under them is theirs, not the one of
    // whoever opened the till.
    const std::optional<RosterUser> who = signedInUser();
    // Covered while A was signed in and shown again with B signed in, the home of A passes to B.
    // If the signed-in user has not changed since the cover, the home keeps its user even when the
    // two differ. The last test skips the work when B already acts here.
    if (who && who->id != m_signedInWhenCovered && who->id != m_state->user().id)
        takeOver(*who);
    // Noted again so that another show event compares with the present user, not with the one from
    // before this takeover.
    m_signedInWhenCovered = signedInUserId();
    logGroups();
}

// Records who is signed in at the moment of covering; showEvent compares against it to notice a
// sign-in made above the home.
void CabinetScreen::hideEvent(QHideEvent *event)
{
    m_signedInWhenCovered = signedInUserId();
    OfficePage::hideEvent(event);
}

// Touches no tiles itself: what the sync changes arrives through the store's signals and repaint.
// The page is tested after the wait because m_refresh goes with it.
QCoro::Task<> CabinetScreen::refresh()
{
    QPointer<CabinetScreen> self(this);
    m_refresh->setRefreshing(true);
    co_await OfflineStore::instance().sync();
    if (!self)
        co_return;
    m_refresh->setRefreshing(false);
}

} // namespace velk::office
