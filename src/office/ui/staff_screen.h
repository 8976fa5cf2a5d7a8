#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/staff_requests.h"
#include "kit/office/office_records_page.h"
#include "kit/screen_namespaces.h"

#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::office {

// The location's staff: a searchable list of the roster with each
// employee's position, phone, commission and hourly rate, the PIN hidden
// until its eye is tapped, and the staff card for a new or an existing
// employee, which saves itself.
class StaffScreen : public OfficeRecordsPage
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "staff.manage";

    StaffScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }
    // The staff ids whose PIN is shown; kept across reloads, never sent.
    const QSet<QString> &revealed() const { return m_revealed; }

    QCoro::Task<> load();
    // The card for a new employee (none) or the one at `index` of the roster.
    QCoro::Task<> openCard(std::optional<qsizetype> index);
    void toggleRevealed(const QString &id);

protected:
    void fillRows() override;

private:
    void refresh();
    Json staff() const;
    Json rosterList(const char *key) const;

    StaffRequests m_api;
    RosterUser m_user;
    std::optional<Json> m_roster;
    std::optional<QString> m_errorText;
    bool m_loading = false;
    QSet<QString> m_revealed;
    // Only the latest load's answer is applied.
    quint64 m_generation = 0;
};

} // namespace velk::office
