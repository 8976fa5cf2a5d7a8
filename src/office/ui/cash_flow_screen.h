#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/report_requests.h"
#include "kit/office/office_date_range.h"
#include "kit/office/office_period_report.h"
#include "kit/screen_namespaces.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;

namespace velk::kit {
class OfficeListPanel;
} // namespace velk::kit

namespace velk::office {

// The money that came in and went out over a period: four figure tiles, the
// days with a column per payment method, and the cash drawer alone when the
// period had cash. The service computes every figure; the page negates what
// went out, prints some zeros as "-" and marks a negative result red. Wide
// from 600, narrow (three columns, the rest in a grey second line) below.
class CashFlowScreen : public OfficePeriodReport
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "reports.view";

    CashFlowScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);

    // "today", "yesterday", "week" (at first), "month", "all" or "custom".
    const QString &period() const { return m_period; }
    const std::optional<OfficeDateRange> &customRange() const { return m_custom; }
    // The custom period of the picked days, as the picker hands them over.
    QCoro::Task<> chooseRange(OfficeDateRange range);
    QCoro::Task<> choose(QVariant period) override;

    bool isNarrow() const { return m_narrow; }
    OfficeListPanel *byDayPanel() const { return m_byDay; }
    // None without the drawer part.
    OfficeListPanel *drawerPanel() const { return m_drawer; }
    QWidget *tiles() const { return m_tiles; }

protected:
    bool allowed() const override;
    QString noAccessText() const override;
    QString offlineText() const override;
    QCoro::Task<Json> request() override;
    QList<OfficeOption> periodOptions() const override;
    QVariant chosenPeriod() const override;
    std::optional<QString> periodLabel() const override;
    void layOut(int width) override;
    void widthChanged(int width) override;

private:
    void retranslate();

    ReportRequests m_api;
    RosterUser m_user;
    QString m_period = QStringLiteral("week");
    std::optional<OfficeDateRange> m_custom;
    bool m_narrow = false;
    bool m_laid = false;

    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_tiles = nullptr;
    OfficeListPanel *m_byDay = nullptr;
    OfficeListPanel *m_drawer = nullptr;
};

} // namespace velk::office
