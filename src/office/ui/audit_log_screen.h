#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/report_requests.h"
#include "kit/office/office_period_report.h"
#include "kit/screen_namespaces.h"
#include "office/audit_log_lines.h"

#include <QString>

#include <qcoro/qcorotask.h>

class QLabel;
class QVBoxLayout;

namespace velk::kit {
class KitButton;
class OfficeListPanel;
class OfficeTableRows;
} // namespace velk::kit

namespace velk::office {

// What staff did at the location, one page of the service's audit log at a
// time for a chosen period: each row the action as the service words it
// (alarming ones in red), who, when and a short detail. The permission is
// the user's own reports.view: no role passes by itself.
class AuditLogScreen : public OfficePeriodReport
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "reports.view";

    AuditLogScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);

    AuditPeriod period() const { return m_period; }
    int page() const { return m_page; }
    QCoro::Task<> choose(QVariant period) override;
    // The answer's page plus `step` (−1 or 1).
    QCoro::Task<> turnPage(int step);

    OfficeTableRows *rows() const { return m_rows; }
    QLabel *emptyText() const { return m_empty; }
    QWidget *pager() const { return m_pager; }
    KitButton *backButton() const { return m_back; }
    KitButton *nextButton() const { return m_next; }
    QLabel *pageText() const { return m_pageText; }

protected:
    bool allowed() const override;
    QString noAccessText() const override;
    QString offlineText() const override;
    QCoro::Task<Json> request() override;
    QList<OfficeOption> periodOptions() const override;
    QVariant chosenPeriod() const override;
    std::optional<QString> periodLabel() const override;
    void layOut(int width) override;
    void widthChanged(int) override {}

private:
    void retranslate();
    // The answer's `page` and `pages`: 1 when missing, truncated.
    int answerPage() const;
    int answerPages() const;

    ReportRequests m_api;
    RosterUser m_user;
    AuditPeriod m_period = AuditPeriod::Week;
    int m_page = 1;

    OfficeTableRows *m_rows = nullptr;
    OfficeListPanel *m_list = nullptr;
    QLabel *m_empty = nullptr;
    QWidget *m_pager = nullptr;
    KitButton *m_back = nullptr;
    KitButton *m_next = nullptr;
    QLabel *m_pageText = nullptr;
};

} // namespace velk::office
