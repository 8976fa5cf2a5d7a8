#include "office/ui/office_home_page.h"

#include "core/menu/menu.h"
#include "i18n/app_update_l.h"
#include "i18n/barcode_l.h"
#include "i18n/device_l.h"
#include "i18n/floor_editor_l.h"
#include "i18n/floor_l.h"
#include "i18n/l.h"
#include "i18n/locations_l.h"
#include "i18n/receipt_settings_l.h"
#include "i18n/settings_l.h"
#include "i18n/tools_l.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/language_switcher.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_lock_action.h"
#include "kit/offline_badge.h"
#include "kit/screen_log.h"
#include "kit/shift_status_chip.h"
#include "kit/theme.h"
#include "office/office_rules.h"
#include "office/ui/office_home_seams.h"
#include "printing/labels_page.h"
#include "printing/receipt_settings_page.h"
#include "sync/offline_store.h"
#include "sync/offline_store_status.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace velk::office {

namespace {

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
    setObjectName(QStringLiteral("officeHome"));
    applyTheme(this, officeLightTheme(themeOf(this)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The status pills stand at the end of the office home's bar.
    OfflineStore &store = OfflineStore::instance();
    const StoreStatus &status = OfflineStoreStatus::of(store);
    column->addWidget(officeAppBar(
        m_user.name,
        {.actions = {new LanguageSwitcher, officeLockAction({.light = true, .userId = m_user.id}),
                     new ShiftStatusChip(status, true), new OfflineBadge(status, true)},
         .light = true}));
    column->addWidget(centredText(m_user.name, this), 1);

    const QString locationId_ = m_locationId;
    const RosterUser user_ = m_user;
    // The leading commands are the work screens, the trailing ones the
    // settings and help; a command added later goes at the end of its group,
    // so the others keep their places.
    QList<QWidget *> leading;
    // The orders button, by the office home's first rule: a user who works
    // at the till opens it with nothing preset.
    if (officeOpens(m_user, QStringLiteral("till"))) {
        leading.append(command("openTill", QChar(0xe896), l().orders,
                               [locationId_, user_](OfficeHomeSeams &seams, QWidget *home) {
                                   seams.openTill(home, locationId_, user_);
                               }));
    }
    // The floor plan editor: for a location that serves tables, to a user
    // who may draw its floor. The menu may come after the page.
    if (m_user.has(QStringLiteral("floor.manage"))) {
        BarButton *floorPlan = command("openFloorEditor", QChar(0xe55b), floorEditorL().title,
                                       [locationId_, user_](OfficeHomeSeams &seams, QWidget *home) {
                                           seams.openFloorEditor(home, locationId_, user_);
                                       });
        m_tableCommands.append({floorPlan, false});
        leading.append(floorPlan);
    }
    // The tables, by the office home's rule: a location that serves tables
    // and has some, to a user who works as a waiter; opened for that waiter.
    if (officeOpens(m_user, QStringLiteral("waiter"))) {
        BarButton *tables = command("openTables", QChar(0xeac6), floorL().tables,
                                    [locationId_, user_](OfficeHomeSeams &seams, QWidget *home) {
                                        seams.openTables(home, locationId_, user_);
                                    });
        m_tableCommands.append({tables, true});
        leading.append(tables);
    }
    // The till's tools (cash shift, cash in and out, reports, drawer), until
    // the tools hub exists; each action checks its own permission.
    leading.append(command("openTools", QChar(0xe869), toolsL().title,
                           [locationId_, user_](OfficeHomeSeams &seams, QWidget *home) {
                               seams.openTools(home, locationId_, user_);
                           }));
    // The product labels, to a user who may manage the menu.
    if (m_user.has(LabelsPage::kPermission)) {
        leading.append(command("openLabels", QChar(0xe892), barcodeL().printLabels,
                               [locationId_, user_](OfficeHomeSeams &seams, QWidget *home) {
                                   seams.openLabels(home, locationId_, user_);
                               }));
    }

    QList<QWidget *> trailing;
    // The receipt's layout with its preview, to a user who may change the
    // location's settings.
    if (m_user.has(ReceiptSettingsPage::kPermission)) {
        trailing.append(command("openReceiptSettings", kit::icon::receipt, receiptSettingsL().title,
                                [locationId_, user_](OfficeHomeSeams &seams, QWidget *home) {
                                    seams.openReceiptSettings(home, locationId_, user_);
                                }));
    }
    // This device's printer, open to anyone as in the device settings.
    trailing.append(command("openPrinterSettings", kit::icon::print, deviceL().printerTitle,
                            [](OfficeHomeSeams &seams, QWidget *home) { seams.openPrinterSettings(home); }));
    // The organisation's and the location's settings (with the screen
    // links), and the locations with their pairing codes.
    if (m_user.has(QStringLiteral("settings.manage"))) {
        trailing.append(command("openSettings", QChar(0xe8b8), settingsL().title,
                                [locationId_, user_](OfficeHomeSeams &seams, QWidget *home) {
                                    seams.openSettings(home, locationId_, user_);
                                }));
    }
    if (m_user.has(QStringLiteral("locations.manage"))) {
        trailing.append(command("openLocations", QChar(0xe55f), locationsL().title,
                                [locationId_, user_](OfficeHomeSeams &seams, QWidget *home) {
                                    seams.openLocations(home, locationId_, user_);
                                }));
    }
    trailing.append(command("openSupport", QChar(0xe8fd), l().support,
                            [](OfficeHomeSeams &seams, QWidget *home) { seams.showSupport(home); }));
    trailing.append(command("openAppUpdate", kit::icon::systemUpdate, appUpdateL().title,
                            [](OfficeHomeSeams &seams, QWidget *home) { seams.openAppUpdate(home); }));
    column->addWidget(officeFooterBar({}, {.leading = leading, .trailing = trailing, .light = true}));
    // The menu may come after the page.
    followMenu();
    connect(&store, &OfflineStore::changed, this, &OfficeHomePage::followMenu);
}

BarButton *OfficeHomePage::command(const char *objectName, QChar icon, const QString &label,
                                   std::function<void(OfficeHomeSeams &seams, QWidget *home)> open)
{
    std::function<void()> onTap;
    if (officeHomeSeams()) {
        QPointer<OfficeHomePage> self(this);
        onTap = [self, open = std::move(open)] {
            if (OfficeHomeSeams *seams = officeHomeSeams(); self && seams)
                open(*seams, self);
        };
    }
    auto *button = new BarButton(icon, label, {.onTap = std::move(onTap), .light = true});
    button->setObjectName(QString::fromLatin1(objectName));
    m_commands.append(button);
    return button;
}

void OfficeHomePage::followMenu()
{
    const std::shared_ptr<const Menu> menu = OfflineStore::instance().menu();
    const bool servesTables = menu && menu->capabilities.tableService;
    for (const auto &[button, withTables] : std::as_const(m_tableCommands))
        button->setVisible(servesTables && (!withTables || !menu->tables.isEmpty()));
    logCommands();
}

void OfficeHomePage::logCommands()
{
    QStringList shown;
    for (const BarButton *button : std::as_const(m_commands)) {
        if (button->isVisibleTo(this))
            shown.append(button->objectName() +
                         (button->isActive() ? QString() : QStringLiteral("(disabled)")));
    }
    const QString text = shown.join(u' ');
    if (text == m_logged)
        return;
    m_logged = text;
    qCInfo(lcScreen).noquote() << "office home:" << text;
}

void OfficeHomePage::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor::fromRgba(palette::officePage));
}

} // namespace velk::office
