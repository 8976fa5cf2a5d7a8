#pragma once

#include "core/json.h"
#include "office/office_rules.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velk::i18n {
struct DashboardL;
} // namespace velk::i18n

namespace velk::office {

// The dashboard's answer as the page lays it out, without widgets: the five
// figures, the chart with its peak and label step, the shares, the top
// products with their shares of the categories' total, the employees with
// their average check, and the first low-stock items. The service computes
// the figures; a key that is missing takes its default, a value of another
// type than expected counts as missing.
class DashboardReport
{
public:
    struct Kpi
    {
        QString label;
        QString value;
        double now = 0;
        double prev = 0;
        bool lowerIsBetter = false;
    };
    struct Share
    {
        QString label;
        double amount = 0;
    };
    struct Product
    {
        QString position;
        QString name;
        QString qty;
        QString revenue;
        QString share;
    };
    struct Employee
    {
        QString name;
        QString checks;
        QString average;
        QString revenue;
    };
    struct LowItem
    {
        QString name;
        QString qty; // with its unit
        QString min; // "мин. 5"
    };

    static constexpr int kLowStockShown = 8;

    DashboardReport(const Json &answer, const QString &currency, const DashboardL &texts, OfficeSize size);

    // Every label up to 14 bars; from 15, every 4th hour on a phone, every
    // 2nd hour wider, every 3rd day.
    static int labelStep(int bars, bool byHour, OfficeSize size);
    // The first of the largest amounts; none without bars.
    static std::optional<int> peakOf(const QList<double> &amounts);

    QList<Kpi> kpis;
    bool byHour = false;
    QString chartTitle;
    QList<double> amounts;
    QStringList labels;
    QStringList tooltips;
    int step = 1;
    QList<Share> payments;
    double paymentsTotal = 0;
    QList<Share> categories;
    double categoriesTotal = 0;
    QList<Product> products;
    QList<Employee> employees;
    QString lowStockTitle;
    QList<LowItem> lowStock; // the first kLowStockShown

private:
    QString money(double minor) const;
    QString m_currency;
};

} // namespace velk::office
