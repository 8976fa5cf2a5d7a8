#pragma once

#include <QString>

#include "platform/namespaces.h"

namespace velk::displays {

// Which page the guests' display shows.
enum class CustomerDisplayPhase { idle, building, payment, thanks };

// The member's name, as the snapshot writes it.
QString phaseName(CustomerDisplayPhase phase);
// A name that names no member reads as idle.
CustomerDisplayPhase phaseFromName(const QString &name);

} // namespace velk::displays
