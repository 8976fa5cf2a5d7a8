#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_report_scaffold.h"
#include "kit/screen_namespaces.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QAbstractButton;
class QGraphicsOpacityEffect;
class QLabel;
class QStackedWidget;

namespace velk::kit {
class KitButton;
class OfficeLoadError;
} // namespace velk::kit

namespace velk::office {

class ScheduleGrid;
class ScheduleLoad;

// The location's planned shifts for one week, a row per staff member and a
// column per day on the business clock. A manager moves between weeks, adds
// a shift in any cell and changes or deletes one from its chip. Online only.
class ScheduleScreen : public OfficeReportScaffold
{
    Q_OBJECT
public:
    ScheduleScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);

    ScheduleLoad *load() const { return m_load; }
    // What the body shows: "error", "loading", "grid" or "no-staff".
    QString showing() const;
    OfficeLoadError *loadError() const { return m_error; }
    ScheduleGrid *grid() const { return m_grid; }
    QLabel *rangeLabel() const { return m_range; }
    QAbstractButton *previousButton() const;
    QAbstractButton *nextButton() const;
    QAbstractButton *todayButton() const;
    QWidget *toolbar() const { return m_toolbar; }
    bool gridDimmed() const;

    // The shift dialog for the member's day: a new shift, or the one given.
    QCoro::Task<> edit(Json member, QString day, std::optional<Json> shift);

private:
    void refresh();
    void logShown() const;

    ScheduleLoad *m_load = nullptr;
    QStackedWidget *m_stack = nullptr;
    OfficeLoadError *m_error = nullptr;
    QWidget *m_spinner = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_toolbar = nullptr;
    KitButton *m_previous = nullptr;
    KitButton *m_next = nullptr;
    KitButton *m_today = nullptr;
    QLabel *m_range = nullptr;
    QStackedWidget *m_body = nullptr;
    ScheduleGrid *m_grid = nullptr;
    QGraphicsOpacityEffect *m_dim = nullptr;
    QLabel *m_noStaff = nullptr;
};

} // namespace velk::office
