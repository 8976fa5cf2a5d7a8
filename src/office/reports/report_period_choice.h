#pragma once

#include "office/reports/report_days.h"
#include "office/reports/report_period.h"
#include "platform/namespaces.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>

namespace velk::i18n {
struct ReportsL;
} // namespace velk::i18n

namespace velk::office {

// The reports page's choice of period: the chosen chip and the custom range,
// which stays when another chip is chosen so the picker reopens on it. Every
// bound is a local midnight found by calendar days, so a week or a month
// that crosses a clock change still starts and ends at midnight.
struct ReportPeriodChoice
{
    ReportPeriod period = ReportPeriod::Today;
    std::optional<ReportDays> custom;

    // The first and last day the period covers on `today`; none for all time.
    std::optional<ReportDays> days(QDate today) const;
    // [from, to) as local date-times, the end excluded; none for all time.
    std::optional<std::pair<QDateTime, QDateTime>> range(QDate today) const;

    // A chip's label: the custom chip shows the picked range ("01.12 – 05.12")
    // whichever chip is chosen, and "Свой период…" before one is picked.
    // Dates keep their order in a language written right to left.
    QString chipLabel(ReportPeriod chip, const i18n::ReportsL &t, const QString &language = {}) const;
    // The period as a printed report names it: "7 дней, 07.12.2026 –
    // 13.12.2026", one date for a one-day range, only the dates for a custom
    // range, "Всё время" for all time. Dates keep their order in a language
    // written right to left.
    QString printedLabel(QDate today, const i18n::ReportsL &t, const QString &language = {}) const;
    // The spreadsheet's name: velk-reports-<first day | all>.xlsx.
    QString fileName(QDate today) const;

    // The local calendar date of the clock's now.
    static QDate localToday();
};

} // namespace velk::office
