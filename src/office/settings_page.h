#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "core/snapshot.h"
#include "office/settings_location_fields.h"
#include "office/settings_org_fields.h"
#include "platform/namespaces.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::platform {
class ClockTimer;
}

namespace velk::sync {
class OfflineStore;
}

namespace velk::office {

// The state of the organisation and location settings page without its
// widgets: the organisation part, the chosen location and the fields that
// one location's settings filled, the load, the switch of location and the
// save with its busy and saved flags.
//
// The location fields remember which location filled them. An answer for a
// location that is no longer chosen is dropped, and a save writes the
// location fields only to the location that filled them: never the defaults
// after a failed first load, never one location's values to another. While
// the fields are not the chosen location's they are read-only.
class SettingsPage : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kSavedShownMs = 1500;
    static const QString kPermission;

    SettingsPage(sync::OfflineStore &store, ServiceClient api, RosterUser user, QObject *parent = nullptr);
    ~SettingsPage() override;

    // Loads the organisation, the locations and the device's own location;
    // without the permission only sets the error.
    QCoro::Task<> load();
    // Whether the location part differs from what was last loaded or saved:
    // a switch of location asks before it drops such edits.
    bool locationChanged() const;
    // Makes `id` the chosen location and loads its settings; the fields keep
    // the previous location's values (read-only) until they arrive. The
    // screen does not wait for it.
    QCoro::Task<> chooseLocation(QString id);
    // The switch was refused: the picker is rebuilt on the location it had.
    void keepLocation();
    // Sends the organisation and, when the fields are the chosen location's,
    // its settings; then syncs the store. The error to show, or none.
    QCoro::Task<std::optional<QString>> save();

    bool isOrgLoaded() const { return m_orgLoaded; }
    const QList<Json> &locations() const { return m_locations; }
    const std::optional<QString> &chosenId() const { return m_chosen; }
    // The chosen location's name as the list has it; none when it lacks it.
    std::optional<QString> chosenName() const;
    // The location part is shown once some location's settings have arrived.
    bool capabilitiesLoaded() const { return m_filledFor.has_value(); }
    // The location fields are the chosen location's and may be edited.
    bool locationEditable() const { return m_filledFor && m_filledFor == m_chosen; }
    const std::optional<QString> &error() const { return m_error; }
    // The load error offers a retry except when the permission is missing.
    bool canRetry() const { return m_error && m_user.has(kPermission); }
    bool isBusy() const { return m_busy; }
    bool isSaved() const { return m_saved; }
    // Raised to rebuild the location picker on the chosen location.
    int pickerGeneration() const { return m_pickerGeneration; }
    // Saving is offered while the organisation is loaded and nothing runs.
    bool canSave() const { return m_orgLoaded && !m_busy; }

    SettingsOrgFields org;
    SettingsLocationFields location;

    // What the unsaved-changes guard compares: the organisation part, then
    // the location part only when it differs from its baseline.
    Snapshot snapshot() const;

Q_SIGNALS:
    // Something the page shows changed.
    void changed();
    // The fields hold new values to show.
    void orgFilled();
    void locationFilled();
    // The page holds what the service holds: the guard takes its baseline.
    void baselineTaken();
    // A location's settings could not be read.
    void failed(const QString &text);

private:
    QCoro::Task<> loadCapabilities(QString id);
    void rebase();
    void setBusy(bool busy);

    sync::OfflineStore &m_store;
    ServiceClient m_api;
    RosterUser m_user;
    bool m_orgLoaded = false;
    QList<Json> m_locations;
    std::optional<QString> m_chosen;
    std::optional<QString> m_filledFor;
    std::optional<QString> m_error;
    bool m_busy = false;
    bool m_saved = false;
    int m_pickerGeneration = 0;
    Snapshot m_locationBaseline;
    platform::ClockTimer *m_savedTimer = nullptr;
};

} // namespace velk::office
