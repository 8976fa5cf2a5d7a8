#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "platform/namespaces.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace velk::i18n {
struct AccountantExportL;
} // namespace velk::i18n

namespace velk::office {

// The first and last day keys of the month before the key's month
// ("2024-03-10" → 2024-02-01, 2024-02-29); none for a text that is no key.
std::optional<std::pair<QString, QString>> previousMonthDays(const QString &dayKey);

// What the accountant export page chooses, without widgets: the period
// (the previous month of the business day by default), the location, the
// sheets and the file names. Today is the business day (UTC+5) of the clock
// when the form is made, and stays so while the page is open.
class AccountantExportForm
{
public:
    enum class Preset { Previous, This, Custom };
    struct Sheet
    {
        QString key;
        QString label;
    };
    struct Location
    {
        QString id;
        QString name;
    };

    // `locationId` is the page's own location.
    AccountantExportForm(RosterUser user, QString locationId);

    // reports.view and expenses.manage (an owner passes both).
    bool allowed() const;
    // The meta answer's locations and payroll flag; a failed meta changes nothing.
    void applyMeta(const Json &meta);
    // The meta's `includePayroll` when it gave one, else the user's own
    // payroll.manage.
    bool payroll() const;
    const QList<Location> &locations() const { return m_locations; }
    // The chosen location; else "all" with more than one location; else this one.
    QString effectiveLocation() const;
    void chooseLocation(const QString &location) { m_location = location; }

    const QString &today() const { return m_today; }
    const QString &from() const { return m_from; }
    const QString &to() const { return m_to; }
    Preset preset() const;
    // "prev" and "this" set the period; a custom one comes from setDays().
    void selectPreset(Preset preset);
    void setDays(const QDate &first, const QDate &last);
    // "01.03.2025 – 31.03.2025", or one day alone.
    QString periodLabel() const;

    QList<Sheet> sheets(const AccountantExportL &texts) const;
    // "velk-buhgalter-<from>_<to>.xlsx", or "velk-buhgalter-<sheet>-<from>_<to>.csv".
    QString fileName(const std::optional<QString> &sheet) const;

private:
    RosterUser m_user;
    QString m_locationId;
    QString m_today;
    QString m_from;
    QString m_to;
    std::optional<QString> m_location;
    QList<Location> m_locations;
    std::optional<bool> m_includePayroll;
};

} // namespace velk::office
