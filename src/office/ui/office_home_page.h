#pragma once

#include "core/roster_user.h"
#include "kit/screen_namespaces.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

namespace velk::kit {
class BarButton;
} // namespace velk::kit

namespace velk::office {

class OfficeHomeSeams;

// Stands for the office home until it is built: a signed-in user lands on a
// page with the office bars, whose footer opens every office screen built so
// far that the user may use (the till's and the floor's, the labels and the
// receipt layout, the printer, the settings, the locations, support and the
// update).
class OfficeHomePage : public QWidget
{
    Q_OBJECT
public:
    OfficeHomePage(QString locationId, RosterUser user, QWidget *parent = nullptr);

    // The footer's commands, shown or not, in their order.
    QList<kit::BarButton *> commands() const { return m_commands; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // A command opening through the seams; drawn disabled while none are set.
    kit::BarButton *command(const char *objectName, QChar icon, const QString &label,
                            std::function<void(OfficeHomeSeams &seams, QWidget *home)> open);
    // Shows the floor's commands while the synced menu says the location
    // serves tables (and, for the tables, has some).
    void followMenu();
    // Says in the screen log which commands the page shows, when that changes.
    void logCommands();

    QString m_locationId;
    RosterUser m_user;
    QList<kit::BarButton *> m_commands;
    // The floor's commands, each with whether it needs tables on the menu.
    QList<std::pair<kit::BarButton *, bool>> m_tableCommands;
    QString m_logged;
};

} // namespace velk::office
