#pragma once

#include "core/json.h"
#include "core/snapshot.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velk::office {

// The staff card's state, apart from its widgets: the texts typed, the
// position and the locations chosen, what may be saved and the body that
// goes to the service.
class StaffCard
{
public:
    // A choice of the position list: none is "no position".
    struct PositionChoice
    {
        std::optional<QString> id;
        QString name;
    };

    // `staff`: the employee's object, none for a new employee; `positions`
    // and `locations`: the roster's lists (anything but an array is none).
    StaffCard(std::optional<Json> staff, Json positions, Json locations);

    bool isNew() const { return !m_staff; }
    // The employee's `id`; empty for a new employee.
    QString staffId() const;

    QString name;
    QString phone;
    QString pin;
    QString commission;
    QString hourlyRate;
    QString password;

    // The position chosen; an id the roster does not know is kept as it came.
    const std::optional<QString> &positionId() const { return m_positionId; }
    void setPositionId(std::optional<QString> id) { m_positionId = std::move(id); }
    // "No position" (labelled `noPosition`) first, then the roster's positions in order.
    QList<PositionChoice> positionChoices(const QString &noPosition) const;
    // Where the chosen position stands among positionChoices(); 0 ("no
    // position") for an id no roster position has.
    int shownPositionIndex() const;

    // The location chips are offered only with more than one location.
    bool offersLocations() const;
    // The roster's locations as {id, name}.
    QList<std::pair<QString, QString>> locations() const;
    const QStringList &locationIds() const { return m_locationIds; }
    void toggleLocation(const QString &id);

    // A trimmed name and phone, and a trimmed PIN of four digits 0 to 9.
    bool valid() const;
    // The chosen position is a roster position whose base role is owner or admin.
    bool needsPassword() const;

    // The fields in the service's order: name, phone, pinCode, positionId,
    // salesPercent, hourlyRate, password (only when typed), locationIds.
    Json fields() const;
    // What goes out: the fields, after the employee's `id` for an existing one.
    Json body() const;
    // What the unsaved-changes guard compares.
    Snapshot snapshot() const;

    // The commission's plain decimal number ("7,5" is not one); null otherwise.
    static Json commissionValue(const QString &text);
    // The hourly rate as parseQtyInput reads it; null when empty or unreadable.
    static Json hourlyRateValue(const QString &text);

private:
    std::optional<Json> m_staff;
    Json m_positions;
    Json m_locations;
    std::optional<QString> m_positionId;
    QStringList m_locationIds;
};

} // namespace velk::office
