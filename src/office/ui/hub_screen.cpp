/*
 * Puts an app bar, a tile grid and a footer on the page and redraws the grid by rebuilding its
 * three groups from scratch. Cash shift changes, store changes, text changes and the personal
 * shift's answer all lead to repaint(), which hands a fresh buildGroups() to the grid. The page
 * itself keeps just the start of the personal shift; the cash shift and the menu are read from
 * OfflineStore at each rebuild. Tile actions look up TillToolSeams or the Navigator at the moment
 * of the tap and hold the page by a guarded pointer.
 */
#include "office/ui/hub_screen.h"
#include "office/ui/personal_page_screen.h"

#include "core/menu/menu.h"
#include "i18n/attendance_l.h"
#include "i18n/customer_display_l.h"
#include "i18n/l.h"
#include "i18n/tools_l.h"
#include "kit/icons.h"
#include "kit/navigator.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_lock_action.h"
#include "kit/offline_badge.h"
#include "kit/retranslate.h"
#include "kit/screen_places.h"
#include "office/shift_status_lines.h"
#include "office/ui/column_grid.h"
#include "office/ui/till_tool_seams.h"
#include "sync/cash_shift.h"
#include "sync/offline_store.h"
#include "sync/offline_store_status.h"

#include <QPointer>
#include <QVBoxLayout>

namespace velk::office {

namespace {

constexpr QRgb kPersonalColour = 0xFFAF52DE;
constexpr QRgb kTillColour = 0xFF1CB48D;
constexpr QRgb kServiceColour = 0xFF2E8B57;

} // namespace

// The first grid is drawn before the service is asked, so the personal group starts out as not
// open. The request at the end of the constructor corrects that through a repaint.
HubScreen::HubScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : OfficePage(parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
{
    setObjectName(QStringLiteral("hubScreen"));
    // Where its named tiles stand, for support logs and the roads.
    new ScreenPlaces(this, QStringLiteral("tools"),
                     [](const QString &name) { return name.startsWith(u"tool"); });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    OfflineStore &store = OfflineStore::instance();
    // The lock lets only this user carry the page on.
    OfficeAppBar *bar =
        officeAppBar(toolsL().title, {.actions = {new OfflineBadge(OfflineStoreStatus::of(store)),
                                                  officeLockAction({.userId = m_user.id})}});
    column->addWidget(bar);
    // buildGroups() already runs here while m_grid is still null, so it must not read the grid. It
    // needs m_api, m_user and the still empty m_personalSince.
    m_grid = new TileColumnGrid(buildGroups(), false);
    column->addWidget(m_grid, 1);
    column->addWidget(officeFooterBar([this] { leave(); }));

    // The shift's status and its tile, and the waiters' cash by the menu's
    // capabilities, follow the store while the page is open.
    connect(&store.shift(), &CashShift::changed, this, &HubScreen::repaint);
    // With the page as receiver, Qt drops both connections when it is destroyed, so the shared
    // store cannot call a page that is gone.
    connect(&store, &OfflineStore::changed, this, &HubScreen::repaint);
    bindTexts(this, [this, bar] {
        bar->setTitle(toolsL().title);
        repaint();
    });
    // Not awaited: the constructor returns at the coroutine's first suspension, and the coroutine
    // itself checks later whether the page still exists.
    loadPersonalStatus();
}

QList<TileGroup> HubScreen::groups() const
{
    return m_grid->groups();
}

// Hides QWidget::repaint() inside this class: an unqualified call here swaps the tile groups
// rather than forcing a paint.
void HubScreen::repaint()
{
    if (m_grid)
        m_grid->setGroups(buildGroups());
}

// Reads the store's shift anew, as buildGroups() does for the shift tile's label, so caption and
// label describe the same shift within one rebuild.
QString HubScreen::tillStatus() const
{
    const CashShift &shift = OfflineStore::instance().shift();
    return cashShiftStatus(shift.id(), shift.openedAt(), shift.managerName(),
                           shift.receiptCashierName(m_user));
}

QList<TileGroup> HubScreen::buildGroups() const
{
    const ToolsL &t = toolsL();
    const AttendanceL &a = attendanceL();
    OfflineStore &store = OfflineStore::instance();
    // The cast is needed because this method is const while the actions later call non-const
    // methods. Building changes nothing in the page. A QPointer is used because copies of the
    // groups can outlive it.
    QPointer<HubScreen> self(const_cast<HubScreen *>(this));
    // A tile's action reaches the till's tools through the seams, for this
    // page's service and user, while the page is there.
    const auto tool = [self](auto run) -> std::function<void()> {
        return [self, run] {
            // The seams are fetched per tap, not per rebuild, so ones installed after drawing are
            // found; with none installed the tap does nothing.
            if (TillToolSeams *seams = tillToolSeams(); self && seams)
                run(*seams, self.data());
        };
    };
    const ServiceClient api = m_api;
    const RosterUser user = m_user;

    TileGroup personal{.icon = kit::icon::badge,
                       .title = m_user.name,
                       .colour = kPersonalColour,
                       .subtitle = personalShiftStatus(m_personalSince),
                       .centredSubtitle = true};
    // The label follows the same optional as the subtitle: empty offers to open the shift, a time
    // offers to close it. The seam call is the same either way, and the callback asks the service
    // again, so the label turns over after a successful answer.
    personal.tiles.append({kit::icon::schedule, m_personalSince ? a.closePersonalShift : a.openPersonalShift,
                           tool([api, user](TillToolSeams &seams, HubScreen *page) {
                               // The callback can run long after the tap, so it takes its own
                               // guard instead of the raw page pointer.
                               QPointer<HubScreen> hub(page);
                               seams.personalShift(
                                   page, api,
                                   [hub] {
                                       if (hub)
                                           hub->loadPersonalStatus();
                                   },
                                   user);
                           })});
    personal.tiles.append({kit::icon::personOutline, a.personalPageTile, [self, api, user] {
                               if (Navigator *navigator = self ? Navigator::of(self) : nullptr)
                                   navigator->push(new PersonalPageScreen(api, user));
                           }});

    const bool shiftOpen = store.shift().id().has_value();
    // The menu can be null, hence the test below; holding the shared pointer keeps this menu alive
    // through the rebuild.
    const std::shared_ptr<const Menu> menu = store.menu();
    TileGroup till{.icon = kit::icon::pointOfSale,
                   .title = t.tillGroup,
                   .colour = kTillColour,
                   .subtitle = tillStatus(),
                   .wide = true};
    // Cash in and cash out share one seam, told apart by its flag: true for in, false for out.
    till.tiles = {
        {kit::icon::payments, t.cashIn,
         tool([user](TillToolSeams &seams, HubScreen *page) { seams.cashOp(page, true, user); })},
        {kit::icon::moneyOff, t.cashOut,
         tool([user](TillToolSeams &seams, HubScreen *page) { seams.cashOp(page, false, user); })},
        {kit::icon::barChart, t.xReport,
         tool([api, user](TillToolSeams &seams, HubScreen *page) { seams.xReport(page, api, user); })},
        // The store's notification relabels the tile once the shift changes.
        {kit::icon::lockClock, shiftOpen ? t.closeShift : t.openShift,
         tool([api, user](TillToolSeams &seams, HubScreen *page) {
             // Asks the store again instead of capturing shiftOpen, so the action fits the shift
             // at the time of the tap even if the label was drawn earlier.
             if (OfflineStore::instance().shift().id())
                 seams.closeShift(page, api, user);
             else
                 seams.openShift(page, user);
         })},
        {kit::icon::swapHoriz, t.switchUser,
         [self] {
             if (Navigator *navigator = self ? Navigator::of(self) : nullptr)
                 navigator->popFromWith(self.data(), kSwitchCashier);
         }},
        {kit::icon::inbox, t.openDrawer,
         tool([user](TillToolSeams &seams, HubScreen *page) { seams.openDrawer(page, user); })},
    };
    // No owner exception: the permission must be listed.
    if (m_user.has(QStringLiteral("order.pay")) && menu && menu->capabilities.waiterCashEnabled) {
        // Appended after the six fixed tiles, so their positions do not depend on the permission
        // or the menu.
        till.tiles.append({kit::icon::volunteerActivism, t.waiterCash,
                           tool([api, user](TillToolSeams &seams, HubScreen *page) {
                               seams.openWaiterDebts(page, api, user);
                           })});
    }

    TileGroup service{.icon = kit::icon::build, .title = t.serviceGroup, .colour = kServiceColour};
    // The last tile's name starts with "tool", the prefix the ScreenPlaces filter in the
    // constructor looks for.
    service.tiles = {
        {kit::icon::receiptLong, t.receipts,
         tool([api, user](TillToolSeams &seams, HubScreen *page) { seams.openReceipts(page, api, user); })},
        {kit::icon::block, t.stopList,
         tool([api, user](TillToolSeams &seams, HubScreen *page) { seams.openStopList(page, api, user); })},
        {kit::icon::print, t.receiptPrinter,
         tool([](TillToolSeams &seams, HubScreen *page) { seams.openPrinterSettings(page); })},
        {kit::icon::tv, customerDisplayL().tile,
         tool([](TillToolSeams &seams, HubScreen *page) { seams.openCustomerDisplaySettings(page); }),
         QStringLiteral("toolCustomerDisplay")},
    };
    return {personal, till, service};
}

QCoro::Task<> HubScreen::loadPersonalStatus()
{
    QPointer<HubScreen> self(this);
    TillToolSeams *seams = tillToolSeams();
    if (!seams)
        co_return;
    // Numbers the request so that a slow answer cannot overwrite a newer one: if request 1 answers
    // after request 2 was sent, 1 differs from the counter's 2 and is dropped.
    const int request = ++m_personalRequests;
    std::optional<QDateTime> since;
    try {
        // The answer lands in a local because the page may be destroyed during the wait; members
        // are touched again after the check of self.
        since = co_await seams->personalOpenSince(m_api, m_user);
    } catch (...) {
        co_return; // the group keeps what it showed
    }
    // Only the latest request's answer counts.
    if (!self || request != m_personalRequests)
        co_return;
    m_personalSince = since;
    repaint();
}

} // namespace velk::office
