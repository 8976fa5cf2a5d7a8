#pragma once

#include "core/roster_user.h"

#include <QString>
#include <QWidget>

namespace velk::inline ui {

// Stands for the office home until it is built: a signed-in user lands on a
// page with the office bars, whose footer opens every office screen built so
// far, so the lock, the support modal and the update page can be reached.
class OfficeHomePage : public QWidget
{
    Q_OBJECT
public:
    OfficeHomePage(QString locationId, RosterUser user, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_locationId;
    RosterUser m_user;
};

} // namespace velk::inline ui
