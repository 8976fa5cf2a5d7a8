#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include "kit/screen_namespaces.h"

class QWidget;

namespace velk::sync {

// What the pairing screen and the device settings open in other areas. The
// composition root implements it once (setSyncScreenSeams); while none is
// set, the buttons that need it are drawn disabled.
class SyncScreenSeams
{
public:
    virtual ~SyncScreenSeams() = default;

    // The PIN sign-in of a freshly paired location, put in the pairing
    // screen's place.
    virtual QWidget *loginScreen(const QString &locationId) = 0;
    // An owner's registration of a new organisation over the context; one
    // that succeeds replaces every route itself.
    virtual QCoro::Task<> registerOrganisation(QWidget *context) = 0;
    // The device settings' receipt printer page, pushed over the context.
    virtual void openPrinterSettings(QWidget *context) = 0;
};

// The run's seams, or none before the composition root sets them.
SyncScreenSeams *syncScreenSeams();
void setSyncScreenSeams(SyncScreenSeams *seams);

} // namespace velk::sync
