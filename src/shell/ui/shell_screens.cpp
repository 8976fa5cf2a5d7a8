#include "shell/ui/shell_screens.h"

#include "i18n/barcode_l.h"
#include "i18n/device_l.h"
#include "i18n/receipt_settings_l.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/offline_badge.h"
#include "kit/plain_label.h"
#include "kit/shift_status_chip.h"
#include "kit/theme.h"
#include "printing/labels_page.h"
#include "printing/receipt_settings_page.h"
#include "printing/ui/labels_screen.h"
#include "printing/ui/printer_settings_screen.h"
#include "printing/ui/receipt_settings_screen.h"
#include "shell/pin_sign_in.h"
#include "shell/ui/login_screen.h"
#include "sync/offline_store.h"
#include "sync/offline_store_status.h"
#include "sync/ui/pairing_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

namespace velk::inline ui {

namespace {

// Stands where a landing screen will be until its area is built: it names
// the screen and the user, so a run shows where the sign-in went. Its top bar
// holds the status pills the screen's own bar will hold.
class LandingPlaceholder : public QWidget
{
public:
    enum class Bar { OfficeHome, Kitchen };

    LandingPlaceholder(const QString &objectName, const QString &caption, Bar bar)
    {
        setObjectName(objectName);
        auto *column = new QVBoxLayout(this);
        auto *top = new QHBoxLayout;
        top->addStretch(1);
        const StoreStatus &status = OfflineStoreStatus::of(OfflineStore::instance());
        const bool light = bar == Bar::OfficeHome;
        if (bar == Bar::OfficeHome)
            top->addWidget(new ShiftStatusChip(status, light, ShiftStatusChip::kTextFromWidth, this));
        top->addWidget(new OfflineBadge(status, light, this));
        column->addLayout(top);
        QLabel *label = plainLabel(caption, 20, 500, 0xFFFFFFFF, this);
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
    }

    // The office home's services, until the home exists.
    void addService(const QString &objectName, const QString &title, std::function<QWidget *()> make)
    {
        auto *button = new KitButton(title, {.fill = QColor::fromRgba(palette::actionFill)}, this);
        button->setObjectName(objectName);
        connect(button, &QAbstractButton::clicked, this, [this, make] {
            if (Navigator *navigator = Navigator::of(this))
                navigator->push(make());
        });
        static_cast<QVBoxLayout *>(layout())->addWidget(button, 0, Qt::AlignHCenter);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), QColor::fromRgba(palette::officePage));
    }
};

} // namespace

ShellScreens &shellScreens()
{
    static ShellScreens screens;
    return screens;
}

QWidget *makePairingScreen()
{
    const auto &make = shellScreens().pairing;
    return make ? make() : new PairingScreen;
}

QWidget *makeLoginScreen(const QString &locationId)
{
    const auto &make = shellScreens().login;
    return make ? make(locationId) : new LoginScreen(locationId);
}

QWidget *makeUnlockScreen(const QString &locationId)
{
    const auto &make = shellScreens().unlock;
    return make ? make(locationId) : new LoginScreen(locationId, true);
}

QWidget *makeLandingScreen(const QString &locationId, const RosterUser &user)
{
    setSignedInUserId(user.id);
    const auto &make = shellScreens().landing;
    if (make)
        return make(locationId, user);
    return landingFor(user.accessTypes) == LoginLanding::Kds ? makeKdsScreen(locationId)
                                                             : makeCabinetScreen(locationId, user);
}

QWidget *makeCabinetScreen(const QString &locationId, const RosterUser &user)
{
    const auto &make = shellScreens().cabinet;
    if (make)
        return make(locationId, user);
    auto *cabinet =
        new LandingPlaceholder(QStringLiteral("cabinet"), QStringLiteral("Cabinet · ") + user.name,
                               LandingPlaceholder::Bar::OfficeHome);
    cabinet->addService(QStringLiteral("openPrinterSettings"), deviceL().printerTitle,
                        [] { return new PrinterSettingsScreen; });
    if (user.has(ReceiptSettingsPage::kPermission))
        cabinet->addService(
            QStringLiteral("openReceiptSettings"), receiptSettingsL().title,
            [locationId, user] { return new ReceiptSettingsScreen(ServiceClient(locationId), user); });
    if (user.has(LabelsPage::kPermission))
        cabinet->addService(QStringLiteral("openLabels"), barcodeL().printLabels,
                            [locationId, user] { return new LabelsScreen(ServiceClient(locationId), user); });
    return cabinet;
}

QWidget *makeKdsScreen(const QString &locationId)
{
    const auto &make = shellScreens().kds;
    return make ? make(locationId)
                : new LandingPlaceholder(QStringLiteral("kds"), QStringLiteral("KDS"),
                                         LandingPlaceholder::Bar::Kitchen);
}

} // namespace velk::inline ui
