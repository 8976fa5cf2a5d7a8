#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_page.h"
#include "kit/screen_namespaces.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

class QScrollArea;
class QStackedWidget;

namespace velk::kit {
class OfficeLoadError;
class OfficePeriodChips;
} // namespace velk::kit

namespace velk::office {

class CachedListLoad;
class PersonalCard;

// One's own figures for a period: the personal shift if open, the time
// worked, receipts, sales, tips and earnings. Each period's last figures
// stay on the device for this user at this location, so they show at once,
// also without the service, and are then asked for again.
class PersonalPageScreen : public OfficePage
{
    Q_OBJECT
public:
    PersonalPageScreen(ServiceClient api, RosterUser user, QWidget *parent = nullptr);

    // "today", "yesterday", "week" or "month".
    const QString &period() const { return m_period; }
    void choosePeriod(const QString &period);
    QCoro::Task<> load();

    // What the page shows: "loading", "error" or "summary".
    QString showing() const;
    // The period's figures are being asked for.
    bool isRefreshing() const;
    OfficeLoadError *loadError() const { return m_error; }
    OfficePeriodChips *chips() const { return m_chips; }
    // The open-shift card (hidden while no personal shift is open), the four
    // figures, and the earnings line.
    PersonalCard *shiftCard() const { return m_shift; }
    QList<PersonalCard *> figures() const { return m_figures; }
    PersonalCard *payoutCard() const { return m_payout; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void showSummary(const Json &summary);

    ServiceClient m_api;
    RosterUser m_user;
    QString m_period = QStringLiteral("today");
    CachedListLoad *m_load = nullptr;
    bool m_loadedOnce = false;
    OfficePeriodChips *m_chips = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_loading = nullptr;
    OfficeLoadError *m_error = nullptr;
    QScrollArea *m_summary = nullptr;
    PersonalCard *m_shift = nullptr;
    QList<PersonalCard *> m_figures;
    PersonalCard *m_payout = nullptr;
    QString m_logged;
};

} // namespace velk::office
