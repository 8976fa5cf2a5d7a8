#pragma once

#include "platform/namespaces.h"

namespace velk::office {

// The periods of the reports page, in the order of its chips.
enum class ReportPeriod { Today, Yesterday, Week, Month, Custom, All };

inline constexpr ReportPeriod kReportPeriods[] = {ReportPeriod::Today,  ReportPeriod::Yesterday,
                                                  ReportPeriod::Week,   ReportPeriod::Month,
                                                  ReportPeriod::Custom, ReportPeriod::All};

} // namespace velk::office
