#include "shell/ui/pin_sign_in_hooks.h"

#include "kit/fonts.h"
#include "kit/theme.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Stands where a landing screen will be until its area is built: it names
// the screen and the user, so a run shows where the sign-in went.
class LandingPlaceholder : public QWidget
{
public:
    LandingPlaceholder(const QString &objectName, const QString &caption)
    {
        setObjectName(objectName);
        auto *column = new QVBoxLayout(this);
        auto *label = new QLabel(caption, this);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("color: white"));
        kit::setFont(label, 20, 500);
        column->addWidget(label);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), QColor::fromRgba(palette::officePage));
    }
};

} // namespace

SignInHooks &signInHooks()
{
    static SignInHooks hooks;
    return hooks;
}

QWidget *makeCabinetScreen(const VelkApi &api, const RosterUser &user)
{
    if (signInHooks().cabinetScreen)
        return signInHooks().cabinetScreen(api, user);
    return new LandingPlaceholder(QStringLiteral("cabinet"), QStringLiteral("Cabinet · ") + user.name);
}

QWidget *makeKdsScreen(const VelkApi &api)
{
    if (signInHooks().kdsScreen)
        return signInHooks().kdsScreen(api);
    return new LandingPlaceholder(QStringLiteral("kds"), QStringLiteral("KDS"));
}
