#pragma once

#include "core/json.h"
#include "office/reports/report_tab.h"
#include "platform/namespaces.h"

namespace velk::office {

struct ReportContext;

// The ABC tab: the products in the service's four classes (star, plowhorse,
// puzzle, dog, in that order), each group with its advice; a class without
// products is left out, a product of an unknown class is in no group.
struct AbcTab
{
    static ReportTab build(const core::Json &document, const ReportContext &context);
};

} // namespace velk::office
