#include "office/ui/office_home_page.h"

#include "core/menu.h"
#include "floor/ui/floor_editor_screen.h"
#include "floor/ui/tables_screen.h"
#include "i18n/app_update_l.h"
#include "i18n/device_links_l.h"
#include "i18n/floor_editor_l.h"
#include "i18n/floor_l.h"
#include "i18n/l.h"
#include "i18n/tools_l.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/language_switcher.h"
#include "kit/modal.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_lock_action.h"
#include "kit/offline_badge.h"
#include "kit/shift_status_chip.h"
#include "kit/theme.h"
#include "office/office_rules.h"
#include "shell/ui/app_update_screen.h"
#include "shell/ui/support_modal.h"
#include "sync/offline_store.h"
#include "sync/offline_store_status.h"
#include "sync/ui/device_links_card.h"
#include "till/ui/interim_tools_page.h"
#include "till/ui/return_tool_entries.h"
#include "till/ui/till_screen.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace velk::inline ui {

namespace {

void showDeviceLinks(QWidget *context, const QString &locationId)
{
    const std::shared_ptr<const Menu> menu = OfflineStore::instance().menu();
    const std::optional<QString> name = menu ? menu->locationName : std::nullopt;
    openCenteredModal(context,
                      [locationId, name](QWidget *modal) -> QWidget * {
                          auto *body = new QWidget(modal);
                          auto *column = new QVBoxLayout(body);
                          column->setContentsMargins(20, 8, 20, 20);
                          column->addWidget(new DeviceLinksCard(locationId, name, body));
                          return body;
                      },
                      560, {.title = deviceLinksL().title, .showClose = true});
}

QLabel *centredText(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    kit::setFont(label, 20, 600);
    return label;
}

} // namespace

OfficeHomePage::OfficeHomePage(QString locationId, RosterUser user, QWidget *parent)
    : QWidget(parent)
    , m_locationId(std::move(locationId))
    , m_user(std::move(user))
{
    const QString title = m_user.name;
    const std::optional<QString> userId = m_user.id;
    setObjectName(QStringLiteral("officeHome"));
    applyTheme(this, officeLightTheme(themeOf(this)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The status pills stand at the end of the office home's bar.
    OfflineStore &store = OfflineStore::instance();
    const StoreStatus &status = OfflineStoreStatus::of(store);
    column->addWidget(officeAppBar(
        title, {.actions = {new LanguageSwitcher, officeLockAction({.light = true, .userId = userId}),
                            new ShiftStatusChip(status, true), new OfflineBadge(status, true)},
                .light = true}));
    column->addWidget(centredText(title, this), 1);
    QPointer<QWidget> self(this);
    const QString locationId_ = m_locationId;
    const RosterUser user_ = m_user;
    auto *support = new BarButton(QChar(0xe8fd), l().support,
                                  {.onTap =
                                       [self] {
                                           if (self)
                                               showSupportModal(self, true);
                                       },
                                   .light = true});
    auto *update = new BarButton(kit::icon::systemUpdate, appUpdateL().title,
                                 {.onTap =
                                      [self] {
                                          if (Navigator *navigator = Navigator::of(self))
                                              navigator->push(new AppUpdateScreen);
                                      },
                                  .light = true});
    // The office home's orders button, by its first rule: a user who works
    // at the till opens it with nothing preset.
    QList<QWidget *> leading;
    if (officeOpens(user_, QStringLiteral("till"))) {
        leading.append(new BarButton(QChar(0xe896), l().orders,
                                     {.onTap =
                                          [self, locationId_, user_] {
                                              if (Navigator *navigator = Navigator::of(self))
                                                  navigator->push(
                                                      new TillScreen(ServiceClient(locationId_), user_));
                                          },
                                      .light = true}));
    }
    // The floor plan editor: for a location that serves tables, to a user
    // who may draw its floor. The menu may come after the page.
    if (user_.has(QStringLiteral("floor.manage"))) {
        auto *floorPlan = new BarButton(
            QChar(0xe55b), floorEditorL().title,
            {.onTap =
                 [self, locationId_, user_] {
                     if (Navigator *navigator = Navigator::of(self))
                         navigator->push(new FloorEditorScreen(ServiceClient(locationId_), user_));
                 },
             .light = true});
        floorPlan->setObjectName(QStringLiteral("openFloorEditor"));
        const auto follow = [floorPlan] {
            const auto menu = OfflineStore::instance().menu();
            floorPlan->setVisible(menu && menu->capabilities.tableService);
        };
        follow();
        QObject::connect(&store, &OfflineStore::changed, floorPlan, follow);
        leading.append(floorPlan);
    }
    // The tables, by the office home's rule: a location that serves tables
    // and has some, to a user who works as a waiter; opened for that waiter.
    if (officeOpens(user_, QStringLiteral("waiter"))) {
        auto *tables = new BarButton(
            QChar(0xeac6), floorL().tables,
            {.onTap =
                 [self, locationId_, user_] {
                     if (Navigator *navigator = Navigator::of(self))
                         navigator->push(new TablesScreen(ServiceClient(locationId_), user_, true));
                 },
             .light = true});
        tables->setObjectName(QStringLiteral("openTables"));
        const auto follow = [tables] {
            const auto menu = OfflineStore::instance().menu();
            tables->setVisible(menu && menu->capabilities.tableService && !menu->tables.isEmpty());
        };
        follow();
        QObject::connect(&store, &OfflineStore::changed, tables, follow);
        leading.append(tables);
    }
    // The till's tools (cash shift, cash in and out, reports, drawer), until
    // the tools hub exists; each action checks its own permission. Last of
    // the leading buttons, so the others keep their places.
    auto *tools = new BarButton(QChar(0xe869), toolsL().title,
                                {.onTap =
                                     [self, locationId_, user_] {
                                         if (Navigator *navigator = Navigator::of(self)) {
                                             auto *page =
                                                 new InterimToolsPage(ServiceClient(locationId_), user_);
                                             addReturnToolEntries(page, ServiceClient(locationId_), user_);
                                             navigator->push(page);
                                         }
                                     },
                                 .light = true});
    tools->setObjectName(QStringLiteral("openTools"));
    leading.append(tools);
    // The screen links of the signed-in location, until the office settings
    // page shows them in its own card.
    auto *links = new BarButton(QChar(0xe157), deviceLinksL().title,
                                {.onTap =
                                     [self, locationId_] {
                                         if (self)
                                             showDeviceLinks(self, locationId_);
                                     },
                                 .light = true});
    links->setObjectName(QStringLiteral("openDeviceLinks"));
    column->addWidget(
        officeFooterBar({}, {.leading = leading, .trailing = {links, support, update}, .light = true}));
}

void OfficeHomePage::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor::fromRgba(palette::officePage));
}

} // namespace velk::inline ui
