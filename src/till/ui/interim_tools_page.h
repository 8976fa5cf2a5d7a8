#pragma once

#include "core/roster_user.h"
#include "core/service_client.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace velk::inline kit {
class KitButton;
} // namespace velk::inline kit

namespace velk::inline ui {

class FlowLayout;

// The till's tools until the office home and its tools hub exist: the cash
// register's actions (open or close the shift by its state, cash in and out,
// X report, drawer, receipt cashier) and a service group that the receipts,
// returns, waiter debts and personal shift fill in as they are built.
class InterimToolsPage : public QWidget
{
    Q_OBJECT
public:
    InterimToolsPage(ServiceClient api, RosterUser user, QWidget *parent = nullptr);

    // Adds a button to the service group, which shows once it has one.
    // `action` gets this page as the context of its dialogs and toasts.
    void addServiceEntry(const QString &objectName, std::function<QString()> title,
                         std::function<void(QWidget *page)> action);

    kit::KitButton *entry(const QString &objectName) const;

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
};

} // namespace velk::inline ui
