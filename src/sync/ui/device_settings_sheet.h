#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "kit/screen_namespaces.h"

class QLabel;
class QLineEdit;

namespace velk::kit {
class Chip;
class KitButton;
class ToggleSwitch;
} // namespace velk::kit

namespace velk::sync {
class DeviceSettingsForm;
class LanHub;
class OfflineStore;
} // namespace velk::sync

namespace velk::sync {

class SettingsNavRow;

// What is set per device rather than per location: the interface language,
// the till screen settings, the receipt printer, the device's role on the
// local network, and a few facts about it. The network section follows the
// LAN hub in place.
class DeviceSettingsSheet : public QWidget
{
    Q_OBJECT
public:
    DeviceSettingsSheet(QString locationId, LanHub &hub, OfflineStore &store, QWidget *parent = nullptr);

    DeviceSettingsForm *form() const { return m_form; }
    // The search of the "Найти" button (and of the unsaved question's save).
    QCoro::Task<> findHub();

private:
    void retranslate();
    void showNetwork();
    void showAbout();

    QString m_locationId;
    OfflineStore &m_store;
    DeviceSettingsForm *m_form = nullptr;
    QList<QPair<QString, Chip *>> m_languages;
    SettingsNavRow *m_screenRow = nullptr;
    SettingsNavRow *m_printerRow = nullptr;
    QWidget *m_languageCaption = nullptr;
    QWidget *m_networkCaption = nullptr;
    QWidget *m_aboutCaption = nullptr;
    ToggleSwitch *m_mainTill = nullptr;
    QLabel *m_mainTillTitle = nullptr;
    QLabel *m_mainTillHint = nullptr;
    QLabel *m_status = nullptr;
    QWidget *m_addressRow = nullptr;
    QLabel *m_addressLabel = nullptr;
    QLineEdit *m_address = nullptr;
    KitButton *m_find = nullptr;
    QList<QLabel *> m_aboutLabels;
    QList<QLabel *> m_aboutValues;
};

// Opens the sheet of the location over the device's hub and store in a
// centred modal 440 wide, at most 92 % of the window high, inside the
// unsaved-changes guard; ends when it closes.
QCoro::Task<> showDeviceSettings(QWidget *context, QString locationId, LanHub &hub, OfflineStore &store);

} // namespace velk::sync
