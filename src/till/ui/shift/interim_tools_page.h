#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/office/office_page.h"
#include "kit/screen_namespaces.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;

namespace velk::kit {
class FlowLayout;
class KitButton;
} // namespace velk::kit

namespace velk::till {

// The till's tools until the office home and its tools hub exist: the cash
// register's actions (open or close the shift by its state, cash in and out,
// X report, drawer, receipt cashier) and a service group that the receipts,
// returns and waiter debts fill in as they are built, ending with the user's
// personal shift (open or close it, as the service says it stands).
class InterimToolsPage : public OfficePage
{
    Q_OBJECT
public:
    InterimToolsPage(ServiceClient api, RosterUser user, QWidget *parent = nullptr);

    // Adds a button to the service group, before the personal shift's.
    // `action` gets this page as the context of its dialogs and toasts.
    void addServiceEntry(const QString &objectName, std::function<QString()> title,
                         std::function<void(QWidget *page)> action);

    kit::KitButton *entry(const QString &objectName) const;

    // Asks the service since when the user's personal shift is open (done on
    // opening and after each clock-in or clock-out); a failure leaves the
    // entry as it was.
    QCoro::Task<> loadPersonalStatus();

private:
    kit::KitButton *addEntry(FlowLayout *group, const QString &objectName, std::function<void()> action);
    void retranslate();

    ServiceClient m_api;
    RosterUser m_user;
    QLabel *m_tillCaption = nullptr;
    QLabel *m_serviceCaption = nullptr;
    QWidget *m_serviceBlock = nullptr;
    FlowLayout *m_till = nullptr;
    FlowLayout *m_service = nullptr;
    QList<std::pair<kit::KitButton *, std::function<QString()>>> m_titles;
    std::optional<QDateTime> m_personalSince;
};

} // namespace velk::till
