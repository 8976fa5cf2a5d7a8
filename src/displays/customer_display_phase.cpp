/*
 * Translates the display's phase to the text used in snapshots and back, with idle as the fallback
 * both ways.
 */
#include "displays/customer_display_phase.h"

namespace velk::displays {

QString phaseName(CustomerDisplayPhase phase)
{
    switch (phase) {
    case CustomerDisplayPhase::building:
        return QStringLiteral("building");
    case CustomerDisplayPhase::payment:
        return QStringLiteral("payment");
    case CustomerDisplayPhase::thanks:
        return QStringLiteral("thanks");
    case CustomerDisplayPhase::idle:
        break;
    }
    // Also reached by a value outside the enum.
    return QStringLiteral("idle");
}

CustomerDisplayPhase phaseFromName(const QString &name)
{
    if (name == u"building")
        return CustomerDisplayPhase::building;
    if (name == u"payment")
        return CustomerDisplayPhase::payment;
    if (name == u"thanks")
        return CustomerDisplayPhase::thanks;
    // The comparison is case-sensitive, so "Payment" reads as idle too.
    return CustomerDisplayPhase::idle;
}

} // namespace velk::displays
