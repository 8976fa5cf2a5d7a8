#pragma once

#include "core/json.h"
#include "office/reports/report_context.h"
#include "office/reports/report_tab.h"
#include "platform/namespaces.h"

#include <QString>
#include <QStringList>

namespace velk::office {

class ReportDocument;

// The fifteen tabs of the reports page, in tab order: each a title in the
// reports texts and the builder that lays out its part of the report
// document.
struct ReportTabs
{
    static constexpr int kCount = 15;

    // The titles in tab order (the cash book 14th).
    static QStringList titles(const i18n::ReportsL &t);
    static QString title(int index, const i18n::ReportsL &t);
    // Tab `index` of the document; an index out of range gives an empty tab.
    // A tab whose rows are made as they are shown takes a copy of it.
    static ReportTab build(int index, const core::Json &document, const ReportContext &context);
    // The same of a packed document: only the parts the tab reads are opened.
    static ReportTab build(int index, const ReportDocument &document, const ReportContext &context);
};

} // namespace velk::office
