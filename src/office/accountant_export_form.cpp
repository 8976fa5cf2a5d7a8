/*
 * Keeps the choices of the accountant export form and derives from them what the form shows and
 * the names of its files. It starts on the previous month; applyMeta then brings in the locations
 * and the payroll flag, on which effectiveLocation, payroll and sheets depend. The period is held
 * only as two day keys, so the preset is worked out from them each time and cannot disagree with
 * the days. Nothing here draws or sends anything.
 */
#include "office/accountant_export_form.h"

#include "i18n/accountant_export_l.h"
#include "office/office_rules.h"
#include "platform/clock.h"
#include "shell/business_day.h"

namespace velk::office {

namespace {

// Cuts a year-first key by position: 2025-03-07 becomes 07.03.2025. The key must have that full
// form, as nothing here checks it.
QString dmy(const QString &key)
{
    return key.mid(8, 2) + u'.' + key.mid(5, 2) + u'.' + key.left(4);
}

// A missing key and a null both give an empty string, and a number such as 12 gives its digits.
QString text(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    // A name or id of another kind shows as its JSON text.
    return it->is_null() ? QString() : QString::fromStdString(it->dump());
}

} // namespace

std::optional<std::pair<QString, QString>> previousMonthDays(const QString &dayKey)
{
    const std::optional<QDate> day = shell::dateOfDayKey(dayKey);
    if (!day)
        return std::nullopt;
    // Starting from day 1 makes the month step exact, across a new year too: 2025-01-15 gives
    // 2024-12-01, and 30 days on, 2024-12-31.
    const QDate first = QDate(day->year(), day->month(), 1).addMonths(-1);
    const QDate last = first.addDays(first.daysInMonth() - 1);
    return std::pair{shell::calendarDayKey(first), shell::calendarDayKey(last)};
}

// Today is read once, as the day in Tashkent, so a form left open past midnight keeps its presets.
// It must be set before selectPreset, which counts from it.
AccountantExportForm::AccountantExportForm(RosterUser user, QString locationId)
    : m_user(std::move(user))
    , m_locationId(std::move(locationId))
    , m_today(shell::tashkentDayKey(platform::Clock::instance().now()))
{
    selectPreset(Preset::Previous);
}

bool AccountantExportForm::allowed() const
{
    // The export needs both permissions; either one alone is not enough.
    return officeCan(m_user, QStringLiteral("reports.view")) &&
           officeCan(m_user, QStringLiteral("expenses.manage"));
}

void AccountantExportForm::applyMeta(const Json &meta)
{
    // Anything but an object leaves the form as it was. An object replaces the earlier answer:
    // without a locations array the list ends up empty, and entries that are not objects are
    // skipped.
    if (!meta.is_object())
        return;
    m_locations.clear();
    const auto locations = meta.find("locations");
    if (locations != meta.end() && locations->is_array()) {
        for (const Json &location : *locations) {
            if (location.is_object())
                m_locations.append({text(location, "id"), text(location, "name")});
        }
    }
    const auto payroll = meta.find("includePayroll");
    if (payroll != meta.end() && payroll->is_boolean())
        m_includePayroll = payroll->get<bool>();
    else
        m_includePayroll.reset();
}

bool AccountantExportForm::payroll() const
{
    // A flag from the meta wins in both directions: false hides payroll even from a user who may
    // manage it.
    return m_includePayroll.value_or(officeCan(m_user, QStringLiteral("payroll.manage")));
}

QString AccountantExportForm::effectiveLocation() const
{
    // An explicit choice comes first. Otherwise two or more known locations mean all of them, and
    // with one or none the form's own location is used.
    if (m_location)
        return *m_location;
    return m_locations.size() > 1 ? QStringLiteral("all") : m_locationId;
}

AccountantExportForm::Preset AccountantExportForm::preset() const
{
    // Days picked by hand that happen to match a preset count as that preset. The two presets
    // cannot both match, as one ends before the current month begins.
    const std::optional<std::pair<QString, QString>> previous = previousMonthDays(m_today);
    if (previous && m_from == previous->first && m_to == previous->second)
        return Preset::Previous;
    if (m_from == m_today.left(7) + QStringLiteral("-01") && m_to == m_today)
        return Preset::This;
    return Preset::Custom;
}

void AccountantExportForm::selectPreset(Preset preset)
{
    // Custom changes nothing, so the days in place stay as the start for picking. Previous also
    // leaves them alone when today's key cannot be read as a date.
    if (preset == Preset::Previous) {
        if (const std::optional<std::pair<QString, QString>> previous = previousMonthDays(m_today)) {
            m_from = previous->first;
            m_to = previous->second;
        }
    } else if (preset == Preset::This) {
        // The first seven characters are the year and month: 2025-03-15 gives 2025-03-01.
        m_from = m_today.left(7) + QStringLiteral("-01");
        m_to = m_today;
    }
}

void AccountantExportForm::setDays(const QDate &first, const QDate &last)
{
    m_from = shell::calendarDayKey(first);
    m_to = shell::calendarDayKey(last);
}

QString AccountantExportForm::periodLabel() const
{
    // A period of one day shows its date once instead of a range.
    return m_from == m_to ? dmy(m_from) : dmy(m_from) + QStringLiteral(" – ") + dmy(m_to);
}

QList<AccountantExportForm::Sheet> AccountantExportForm::sheets(const AccountantExportL &t) const
{
    // Each pair is a fixed id and its title in the current texts. The order here is the order
    // returned: seven sheets, or nine when the payroll pair goes in before cash.
    QList<Sheet> out{{QStringLiteral("summary"), t.sheetSummary},
                     {QStringLiteral("sales"), t.sheetSales},
                     {QStringLiteral("purchases"), t.sheetPurchases},
                     {QStringLiteral("writeoffs"), t.sheetWriteoffs},
                     {QStringLiteral("expenses"), t.sheetExpenses}};
    if (payroll()) {
        out.append({QStringLiteral("payroll"), t.sheetPayroll});
        out.append({QStringLiteral("payrollMonths"), t.sheetPayrollMonths});
    }
    out.append({QStringLiteral("cash"), t.sheetCash});
    out.append({QStringLiteral("cogs"), t.sheetCogs});
    return out;
}

QString AccountantExportForm::fileName(const std::optional<QString> &sheet) const
{
    // The keys stay year-first, so names sort by date. March 2025 gives
    // velk-buhgalter-sales-2025-03-01_2025-03-31.csv for the sales sheet, and the same name
    // without the sheet part, ending in .xlsx, for the whole workbook.
    const QString period = m_from + u'_' + m_to;
    return sheet ? QStringLiteral("velk-buhgalter-") + *sheet + u'-' + period + QStringLiteral(".csv")
                 : QStringLiteral("velk-buhgalter-") + period + QStringLiteral(".xlsx");
}

} // namespace velk::office
