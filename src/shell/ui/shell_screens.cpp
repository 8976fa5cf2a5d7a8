#include "shell/ui/shell_screens.h"

#include "kit/theme.h"

#include <QPainter>
#include <QWidget>

namespace {

// What stands in for a screen nobody registered: the till page colour.
class BlankPage : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), QColor::fromRgba(palette::tillPage));
    }
};

} // namespace

ShellScreens &shellScreens()
{
    static ShellScreens screens;
    return screens;
}

QWidget *makePairingScreen()
{
    const auto &make = shellScreens().pairing;
    return make ? make() : new BlankPage;
}

QWidget *makeLoginScreen(const QString &locationId)
{
    const auto &make = shellScreens().login;
    return make ? make(locationId) : new BlankPage;
}

QWidget *makeUnlockScreen(const QString &locationId)
{
    const auto &make = shellScreens().unlock;
    return make ? make(locationId) : new BlankPage;
}

QWidget *makeLandingScreen(const QString &locationId, const RosterUser &user)
{
    const auto &make = shellScreens().landing;
    return make ? make(locationId, user) : new BlankPage;
}
