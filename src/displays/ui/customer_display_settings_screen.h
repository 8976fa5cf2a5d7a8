#pragma once

#include "displays/customer_display_settings.h"
#include "kit/office/office_page.h"
#include "kit/screen_namespaces.h"
#include "platform/monitor_info.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace velk::kit {
class ChoiceTile;
class FlowLayout;
class KitButton;
class OfficeChoiceChips;
class OfficeSpinner;
class ToggleSwitch;
} // namespace velk::kit

namespace velk::displays {

class CustomerDisplay;
class DisplayPictureThumb;
class DisplayQrMethodRow;

// The settings of this device's guests' display: whether it shows, on
// which monitor, in which language, what its idle page shows (a logo and
// promo pictures) and the QR picture of each payment method that is not
// cash. Every control hands a changed copy of the service's settings to the
// service at once, which saves and applies it; there is nothing to save.
// The page keeps only the monitors it asked for and reads everything else
// from the service at every change.
class CustomerDisplaySettingsScreen : public OfficePage
{
    Q_OBJECT
public:
    static constexpr int kColumnWidth = 620;
    static constexpr int kLogoThumb = 72;
    static constexpr int kPromoThumb = 96;

    explicit CustomerDisplaySettingsScreen(CustomerDisplay &display, QWidget *parent = nullptr);
    ~CustomerDisplaySettingsScreen() override;

    ToggleSwitch *enabledSwitch() const { return m_switch; }
    QWidget *enabledPart() const { return m_enabledPart; }
    QLabel *windowStateLabel() const { return m_stateText; }
    KitButton *openWindowButton() const { return m_openWindow; }
    OfficeSpinner *monitorSpinner() const { return m_monitorSpinner; }
    const QList<ChoiceTile *> &monitorRows() const { return m_monitorRows; }
    QLabel *onlyPrimaryHint() const { return m_onlyPrimary; }
    KitButton *refreshButton() const { return m_refresh; }
    OfficeChoiceChips *languageChips() const { return m_language; }
    DisplayPictureThumb *logoThumb() const { return m_logoThumb; }
    KitButton *chooseLogoButton() const { return m_chooseLogo; }
    KitButton *removeLogoButton() const { return m_removeLogo; }
    const QList<DisplayPictureThumb *> &promoThumbs() const { return m_promoThumbs; }
    const QList<QAbstractButton *> &promoCrosses() const { return m_promoCrosses; }
    KitButton *addPromosButton() const { return m_addPromos; }
    const QList<DisplayQrMethodRow *> &qrRows() const { return m_qrRows; }
    bool monitorsLoaded() const { return m_monitors.has_value(); }

    // Shows the service's settings and window as they are now.
    void refresh();
    // Asks the service for the monitors again; only the newest answer counts.
    QCoro::Task<> loadDisplays();
    // Shows a monitor answer (loadDisplays gives the service's).
    void showMonitors(QList<MonitorInfo> monitors, std::optional<QString> primary);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildColumn();
    void retranslate();
    void refreshMonitors();
    void refreshPromos();
    void refreshQrRows();
    QCoro::Task<> updateSettings(CustomerDisplaySettings::Changes changes);
    QCoro::Task<std::optional<QString>> pickOne();
    QCoro::Task<> pickLogo();
    QCoro::Task<> removeLogo();
    QCoro::Task<> addPromos();
    QCoro::Task<> removePromo(QString path);
    QCoro::Task<> pickQr(QString key);
    QCoro::Task<> removeQr(QString key);

    CustomerDisplay &m_display;
    std::optional<QList<MonitorInfo>> m_monitors;
    std::optional<QString> m_primary;
    int m_monitorRequests = 0;
    bool m_loaded = false;

    ToggleSwitch *m_switch = nullptr;
    QLabel *m_switchLabel = nullptr;
    QLabel *m_switchHint = nullptr;
    QWidget *m_enabledPart = nullptr;
    QLabel *m_stateIcon = nullptr;
    QLabel *m_stateText = nullptr;
    KitButton *m_openWindow = nullptr;
    QLabel *m_monitorLabel = nullptr;
    OfficeSpinner *m_monitorSpinner = nullptr;
    QVBoxLayout *m_monitorColumn = nullptr;
    QList<ChoiceTile *> m_monitorRows;
    QList<QString> m_monitorIds;
    QLabel *m_onlyPrimary = nullptr;
    KitButton *m_refresh = nullptr;
    QLabel *m_languageLabel = nullptr;
    OfficeChoiceChips *m_language = nullptr;
    QLabel *m_idleLabel = nullptr;
    QLabel *m_logoTitle = nullptr;
    QLabel *m_logoHint = nullptr;
    DisplayPictureThumb *m_logoThumb = nullptr;
    KitButton *m_chooseLogo = nullptr;
    KitButton *m_removeLogo = nullptr;
    QLabel *m_promoTitle = nullptr;
    QLabel *m_promoHint = nullptr;
    QWidget *m_promoFlowBox = nullptr;
    FlowLayout *m_promoFlow = nullptr;
    QList<QWidget *> m_promoTiles;
    QList<DisplayPictureThumb *> m_promoThumbs;
    QList<QAbstractButton *> m_promoCrosses;
    KitButton *m_addPromos = nullptr;
    QLabel *m_qrLabel = nullptr;
    QLabel *m_qrHint = nullptr;
    QVBoxLayout *m_qrColumn = nullptr;
    QList<DisplayQrMethodRow *> m_qrRows;
};

} // namespace velk::displays
