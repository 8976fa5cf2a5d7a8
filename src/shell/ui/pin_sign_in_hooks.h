#pragma once

#include "core/api.h"
#include "core/roster_user.h"

#include <QString>

#include <functional>

class QWidget;

// What the sign-in screens open in the areas built after them. The
// composition root fills these once; a member left empty takes the default
// named beside it.
struct SignInHooks
{
    // The office home for a signed-in user. Default: a placeholder page.
    std::function<QWidget *(VelkApi api, RosterUser user)> cabinetScreen;
    // The kitchen display. Default: a placeholder page.
    std::function<QWidget *(VelkApi api)> kdsScreen;
    // The device settings of the location, opened over the context. Default: nothing.
    std::function<void(QWidget *context, QString locationId)> showDeviceSettings;
    // The support modal. Default: nothing.
    std::function<void(QWidget *context)> showSupport;
    // Paired calls while a PIN screen is up: the guest display stays idle.
    std::function<void()> lockScreenShown;
    std::function<void()> lockScreenHidden;
};

SignInHooks &signInHooks();

// The landing pages through the hooks (placeholders until they are set).
QWidget *makeCabinetScreen(const VelkApi &api, const RosterUser &user);
QWidget *makeKdsScreen(const VelkApi &api);
