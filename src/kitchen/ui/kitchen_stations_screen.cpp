/*
 * Shows the kitchen stations of the store's current menu snapshot and turns each edit, deletion or
 * move into one request to the service. The page keeps no list of its own: stations() reads the
 * snapshot, and refresh() fills the rows from it whenever the store reports a change. open() and
 * move() only build a request and hand it to send(), which marks the page busy, runs the request,
 * waits for a sync and then lets the user act again. While the page is busy, taps on rows and on
 * the add button start nothing.
 */
#include "kitchen/ui/kitchen_stations_screen.h"

#include "core/menu/menu.h"
#include "core/service/api_rejected.h"
#include "core/service/table_requests.h"
#include "i18n/kitchen_stations_l.h"
#include "kit/icons.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_divided_panel.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_lock_action.h"
#include "kit/office/office_width_box.h"
#include "kit/plain_label.h"
#include "kit/screen_places.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "kitchen/station_row.h"
#include "kitchen/ui/station_form.h"
#include "kitchen/ui/station_list_row.h"
#include "sync/offline_store.h"

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velk::kitchen {

// The permission is read once, here, and from m_user, because the user parameter has already been
// moved from. This relies on m_user being declared before m_allowed, since members are initialised
// in the order of declaration.
KitchenStationsScreen::KitchenStationsScreen(ServiceClient api, RosterUser user, QWidget *parent)
    : OfficePage(parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_allowed(m_user.has(QString::fromLatin1(kPermission)))
{
    setObjectName(QStringLiteral("kitchenStationsScreen"));
    const KitchenStationsL &t = kitchenStationsL();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(officeAppBar(
        t.title, {.actions = {officeLockAction({.light = true, .userId = m_user.id})}, .light = true}));

    // The order of the pages matters: the label for no access goes in at index 0 and the scrolled
    // list at index 1, which refresh() selects by number.
    m_stack = new QStackedWidget(this);
    m_noAccess = plainLabel(t.noAccess, 15, 400, palette::officeSecondary, m_stack);
    m_noAccess->setObjectName(QStringLiteral("stationsNoAccess"));
    m_noAccess->setAlignment(Qt::AlignCenter);
    m_noAccess->setWordWrap(true);
    m_stack->addWidget(m_noAccess);

    auto *content = new QWidget;
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(16, 16, 16, 16);
    contentColumn->setSpacing(16);
    QLabel *intro = wrappedLabel(t.intro, 13, 400, palette::officeSecondary, content);
    intro->setObjectName(QStringLiteral("stationsIntro"));
    contentColumn->addWidget(intro);
    m_empty = wrappedLabel(t.empty, 15, 400, palette::officeSecondary, content);
    m_empty->setObjectName(QStringLiteral("stationsEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    contentColumn->addWidget(m_empty);
    m_panel = new OfficeDividedPanel(content);
    m_panel->setObjectName(QStringLiteral("stationsPanel"));
    contentColumn->addWidget(m_panel);
    contentColumn->addStretch(1);
    QScrollArea *scroll = verticalScroll(officePageWidth(content), m_stack);
    scroll->setObjectName(QStringLiteral("stationsList"));
    m_stack->addWidget(scroll);
    column->addWidget(m_stack, 1);

    OfficeFooterOptions footer{.light = true};
    // Without the permission m_add stays null, so refresh() must test it before use.
    if (m_allowed) {
        m_add = new BarButton(kit::icon::add, t.add, {.light = true});
        m_add->setObjectName(QStringLiteral("stationsAdd"));
        footer.trailing = {m_add};
    }
    column->addWidget(officeFooterBar([this] { leave(); }, footer));
    // The name stationsAdd is the object name given to the button above, so the two strings have
    // to change together.
    new ScreenPlaces(this, QStringLiteral("stations"), [](const QString &name) {
        return name == u"stationsAdd" || name == u"stationRow" || name == u"lockAction";
    });

    // The signal covers later snapshots only; the direct call after it fills the page from the
    // snapshot that is already there.
    connect(&OfflineStore::instance(), &OfflineStore::changed, this, &KitchenStationsScreen::refresh);
    refresh();
}

QList<KitchenStationConfig> KitchenStationsScreen::stations() const
{
    // The local shared pointer keeps this snapshot alive while its list is copied out, even if the
    // store moves on to a newer one.
    const std::shared_ptr<const Menu> menu = OfflineStore::instance().menu();
    return menu ? menu->kitchenStations : QList<KitchenStationConfig>();
}

QString KitchenStationsScreen::showing() const
{
    if (!m_allowed)
        return QStringLiteral("noAccess");
    // isVisibleTo() asks whether the panel would show once the page does, so the answer is right
    // even before the page itself is on the screen.
    return m_panel->isVisibleTo(this) ? QStringLiteral("list") : QStringLiteral("empty");
}

void KitchenStationsScreen::refresh()
{
    if (!m_allowed) {
        m_stack->setCurrentWidget(m_noAccess);
        return;
    }
    m_stack->setCurrentIndex(1);
    const QList<KitchenStationConfig> shown = stations();
    m_empty->setVisible(shown.isEmpty());
    m_panel->setVisible(!shown.isEmpty());
    // Rows are kept and filled again: a repaint keeps what is pressed.
    while (m_rows.size() > shown.size())
        delete m_rows.takeLast();
    QPointer<KitchenStationsScreen> self(this);
    // A row's handlers capture its index when it is made. That index stays right because rows are
    // added and removed at the end only, so row i stays at place i; inserting or removing in the
    // middle would make later rows act on the wrong station.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (i == m_rows.size()) {
            auto *row = new StationListRow(m_panel);
            connect(row, &QAbstractButton::clicked, this, [self, i] {
                if (self && !self->m_busy)
                    self->open(i);
            });
            connect(row, &StationListRow::moveRequested, this, [self, i](int delta) {
                if (self && !self->m_busy)
                    self->move(i, delta);
            });
            m_panel->rows()->addWidget(row);
            row->show();
            m_rows.append(row);
        }
        // With three stations the first row gets true, true, false and the last one true, false,
        // true. A single station gets false, true, true: it is both first and last, and there is
        // nothing to reorder.
        m_rows[i]->setData(StationRow::of(shown[i]), shown.size() >= 2, i == 0, i == shown.size() - 1,
                           m_busy);
    }
    m_panel->update();
    if (m_add) {
        if (m_busy) {
            m_add->setOnTap({});
        } else {
            m_add->setOnTap([self] {
                if (self && !self->m_busy)
                    self->open(std::nullopt);
            });
        }
    }
}

void KitchenStationsScreen::setBusy(bool busy)
{
    // The rows and the add button take the busy state only in refresh(), so the flag alone would
    // not change them.
    m_busy = busy;
    refresh();
}

QCoro::Task<> KitchenStationsScreen::open(std::optional<qsizetype> index)
{
    const QList<KitchenStationConfig> shown = stations();
    std::optional<KitchenStationConfig> station;
    if (index) {
        if (*index < 0 || *index >= shown.size())
            co_return;
        // The station is copied before the form opens. The list may change while the user types,
        // so the request later goes by this copy's id and not by the index.
        station = shown[*index];
    }
    QPointer<KitchenStationsScreen> self(this);
    const std::optional<StationResult> result = co_await StationForm::open(this, station);
    // Checked again after the wait: the page may be gone, the form may have closed without a
    // result, or another change may have started meanwhile.
    if (!self || !result || m_busy)
        co_return;
    const TableRequests api(m_api);
    const QString userId = m_user.id;
    Request request;
    if (result->deleted) {
        if (!station)
            co_return;
        const QString id = station->id;
        // The request holds copies of all it needs and never touches the page, so it can finish
        // after the page is closed. The inner copy of api is there because the captured one is
        // const.
        request = [api, id, userId]() -> QCoro::Task<> {
            TableRequests requests = api;
            co_await requests.deleteKitchenStation(id, userId);
        };
    } else {
        if (!result->config)
            co_return;
        const KitchenStationConfig c = *result->config;
        // Only an edited station names itself: a new one gets its id from the service.
        const std::optional<QString> id = station ? std::optional<QString>(station->id) : std::nullopt;
        request = [api, id, c, userId]() -> QCoro::Task<> {
            TableRequests requests = api;
            co_await requests.saveKitchenStation(
                id, c.name, c.printerIp, c.printerPort, c.windowsPrinter, c.duplicatePrinterIp,
                c.duplicatePrinterPort, c.backupPrinterIp, c.backupPrinterPort, c.combinedTicket, userId);
        };
    }
    co_await send(std::move(request));
}

QCoro::Task<> KitchenStationsScreen::move(qsizetype index, int delta)
{
    const QList<KitchenStationConfig> shown = stations();
    const qsizetype to = index + delta;
    // With three stations, index 2 and delta 1 give place 3, and index 0 with delta -1 gives place
    // -1; both end here without a request.
    if (m_busy || index < 0 || index >= shown.size() || to < 0 || to >= shown.size())
        co_return;
    const QStringList order = StationRow::movedOrder(shown, index, delta);
    const TableRequests api(m_api);
    const QString userId = m_user.id;
    // Nothing moves here: the rows change when the new snapshot arrives.
    Request request = [api, order, userId]() -> QCoro::Task<> {
        TableRequests requests = api;
        co_await requests.reorderKitchenStations(order, userId);
    };
    co_await send(std::move(request));
}

QCoro::Task<> KitchenStationsScreen::send(Request request)
{
    // The request is taken by value, so it lives in this coroutine's frame. The lambda's captures
    // must outlast the coroutine it starts, and they do, since the frame is kept until that has
    // been awaited.
    QPointer<KitchenStationsScreen> self(this);
    setBusy(true);
    std::optional<QString> failure;
    try {
        co_await request();
        // Waits for a running sync first: the snapshot it brings must hold
        // this change before the list shows it.
        co_await OfflineStore::instance().syncNow();
    } catch (const ApiRejected &refused) {
        // The message is only stored here and shown below, once it is known that the page still
        // exists. A refusal keeps the service's own words, while other exceptions get the general
        // network text.
        failure = refused.text();
    } catch (const std::exception &) {
        failure = kitchenStationsL().network;
    }
    if (!self)
        co_return;
    if (failure)
        showVelkToast(self, *failure, ToastKind::Error);
    // Reached after success and failure alike, otherwise the page would stay locked. Its refresh
    // also draws the rows from the snapshot the store has by then.
    setBusy(false);
}

} // namespace velk::kitchen
