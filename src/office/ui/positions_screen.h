#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/staff_requests.h"
#include "kit/office/office_records_page.h"
#include "kit/screen_namespaces.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::office {

// The positions, the access roles that staff cards assign: a list of each
// position's name, access types and permission count, and the form that
// creates, edits or deletes one. The page sends each change and loads the
// positions again after it succeeded.
class PositionsScreen : public OfficeRecordsPage
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "staff.manage";

    PositionsScreen(ServiceClient api, RosterUser user, QString title, QWidget *parent = nullptr);

    bool isBusy() const { return m_busy; }

    QCoro::Task<> load();
    // The form for a new position (none) or the one at `index` of the answer,
    // then the one request its result asks for.
    QCoro::Task<> openForm(std::optional<qsizetype> index);

protected:
    void fillRows() override;

private:
    void refresh();
    void setBusy(bool busy);
    Json positions() const;

    StaffRequests m_api;
    RosterUser m_user;
    std::optional<Json> m_data;
    std::optional<QString> m_errorText;
    bool m_busy = false;
    // Only the latest load's answer is applied: a change's reload may be
    // overtaken by a later one's.
    quint64 m_generation = 0;
};

} // namespace velk::office
