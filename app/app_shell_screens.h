#pragma once

#include "shell/ui/shell_screens.h"

using namespace velk::core;
using namespace velk::shell;

namespace velk {

// The shell's screens of other areas as the run has them; the kitchen
// display is not built yet.
class AppShellScreens : public ShellScreens
{
public:
    QWidget *pairing() override;
    QWidget *officeHome(const QString &locationId, const RosterUser &user) override;
    QWidget *kitchenDisplay(const QString &locationId) override;
};

} // namespace velk
