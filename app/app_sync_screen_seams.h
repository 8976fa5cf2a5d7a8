#pragma once

#include "sync/ui/sync_screen_seams.h"

using namespace velk::sync;

namespace velk {

// The pairing screen's and the device settings' pages of other areas as the
// run has them.
class AppSyncScreenSeams : public SyncScreenSeams
{
public:
    QWidget *loginScreen(const QString &locationId) override;
    QCoro::Task<> registerOrganisation(QWidget *context) override;
    void openPrinterSettings(QWidget *context) override;
};

} // namespace velk
